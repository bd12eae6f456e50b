#!/usr/bin/env python3
"""Writes base/CaseFoldTable.inc: the simple case folding of every character that has one,
as runs of characters that fold by the same offset.

A character folds to the one character Python's casefold() gives it; where that is more than
one character (German sharp s to "ss"), to its one-character lower case when it has one, else
to itself, so that a folded text keeps its number of characters. A run is (first, last, step,
delta): every step-th character from first to last folds to itself plus delta; the runs are
sorted by first and do not overlap.

    python3 tools/casefold/casefold.py > base/CaseFoldTable.inc
"""
import sys
import unicodedata


def simple_fold(c):
    folded = c.casefold()
    if len(folded) == 1:
        return folded
    lower = c.lower()
    return lower if len(lower) == 1 else c


def mappings():
    for cp in range(0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        f = ord(simple_fold(chr(cp)))
        if f != cp:
            yield cp, f - cp


def runs(pairs):
    out = []
    for cp, delta in pairs:
        if out:
            first, last, step, d = out[-1]
            if d == delta and step == 0 and cp - last in (1, 2):
                out[-1] = [first, cp, cp - last, d]
                continue
            if d == delta and step and cp - last == step:
                out[-1][1] = cp
                continue
        out.append([cp, cp, 0, delta])
    for r in out:
        if r[2] == 0:
            r[2] = 1
    return out


def main():
    table = runs(mappings())
    w = sys.stdout.write
    w("// Written by tools/casefold/casefold.py from Unicode %s; do not edit.\n" % unicodedata.unidata_version)
    w("// {first, last, step, delta}: every step-th character from first to last folds to itself + delta.\n")
    for first, last, step, delta in table:
        w("{0x%05X, 0x%05X, %d, %d},\n" % (first, last, step, delta))


if __name__ == "__main__":
    main()
