#!/usr/bin/env python3
"""Time per function and per phase from a sampling profile of a benchmark
(bench/SamplingProfiler.h: `scenehost_bench ... --profile FILE`).

Usage: profile_report.py PROFILE [--phase NAME] [--top N] [--split LABEL=REGEX ...]

For each phase (or the one named): its samples (about one per millisecond), the
functions with the most samples of their own and the most samples anywhere on the stack.
--split puts each sample under the first LABEL whose REGEX matches one of its frames
("module!function", innermost frame first) and prints the shares, the rest as "other";
labels are tried in the order given, so name the narrower ones first.
Symbols come from the modules' own symbol tables (x86_64-w64-mingw32-nm), Wine's
built-in DLLs from Wine's folder.
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys

WINE_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"


def unix_path(path):
    if path[:2].upper() == "Z:":
        return path[2:].replace("\\", "/")
    name = path.replace("\\", "/").rsplit("/", 1)[-1].lower()
    return os.path.join(WINE_DLLS, name)


class Symbols:
    def __init__(self, path):
        self.name = os.path.basename(path)
        self.addresses, self.names, self.image_base = [], [], 0
        if not os.path.exists(path):
            return
        header = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True, text=True).stdout
        m = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", header, re.M)
        self.image_base = int(m.group(1), 16) if m else 0
        listing = subprocess.run(["x86_64-w64-mingw32-nm", "-C", "--defined-only", path],
                                 capture_output=True, text=True).stdout
        pairs = []
        for line in listing.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "tT" and not parts[2].startswith("."):
                pairs.append((int(parts[0], 16), parts[2]))
        pairs.sort()
        self.addresses = [a for a, _ in pairs]
        self.names = [n for _, n in pairs]

    def lookup(self, rva):
        i = bisect.bisect_right(self.addresses, self.image_base + rva) - 1
        return self.names[i] if i >= 0 else "+%x" % rva


def short(name, width=110):
    name = re.sub(r"\(.*\)", "()", name)  # argument lists
    return name if len(name) <= width else name[: width - 3] + "..."


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("profile")
    parser.add_argument("--phase")
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--split", nargs="*", default=[])
    args = parser.parse_args()

    modules, samples = [], []
    with open(args.profile) as f:
        for line in f:
            parts = line.split()
            if parts[0] == "M":
                modules.append((int(parts[1], 16), int(parts[2], 16), line.split(" ", 3)[3].strip()))
            elif parts[0] == "S":
                samples.append((parts[1], [int(x, 16) for x in parts[2:]]))
    modules.sort()
    starts = [m[0] for m in modules]
    symbols = {}
    cache = {}

    def frame_name(address):
        if address in cache:
            return cache[address]
        i = bisect.bisect_right(starts, address) - 1
        if i < 0 or address >= modules[i][0] + modules[i][1]:
            name = "?!%x" % address
        else:
            base, _, path = modules[i]
            if path not in symbols:
                symbols[path] = Symbols(unix_path(path))
            s = symbols[path]
            name = s.name + "!" + s.lookup(address - base)
        cache[address] = name
        return name

    splits = []
    for item in args.split:
        label, _, pattern = item.partition("=")
        splits.append((label, re.compile(pattern)))

    by_phase = collections.OrderedDict()
    for phase, frames in samples:
        if args.phase and phase != args.phase:
            continue
        by_phase.setdefault(phase, []).append([frame_name(a) for a in frames])

    for phase, stacks in by_phase.items():
        total = len(stacks)
        print("== %s: %d samples" % (phase, total))
        if splits:
            shares = collections.Counter()
            for stack in stacks:
                label = next((l for l, r in splits if any(r.search(fr) for fr in stack)), "other")
                shares[label] += 1
            for label in [l for l, _ in splits] + ["other"]:
                print("  %-28s %6d  %5.1f %%" % (label, shares[label], 100.0 * shares[label] / total))
        own = collections.Counter(stack[0] for stack in stacks if stack)
        anywhere = collections.Counter()
        for stack in stacks:
            for name in set(stack):
                anywhere[name] += 1
        print("  -- own samples")
        for name, count in own.most_common(args.top):
            print("  %6d %5.1f %%  %s" % (count, 100.0 * count / total, short(name)))
        print("  -- on the stack")
        for name, count in anywhere.most_common(args.top):
            print("  %6d %5.1f %%  %s" % (count, 100.0 * count / total, short(name)))


if __name__ == "__main__":
    sys.exit(main())
