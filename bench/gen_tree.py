#!/usr/bin/env python3
"""Writes a tree file for `quillo_bench --tree FILE`: the first line is the node count n,
then one line per node, "parent_index label", node 0 the root (parent -1) and every
parent before its children. Labels start with the words quillo_bench reads as node kinds
(Camera, Light, Spline, Dummy; the rest are geometry), so the diagram shows the usual mix.

    python3 bench/gen_tree.py N FILE [--shape scene|bushy|wide|chain|balanced]
                              [--fanout K] [--seed S]

Shapes: scene (the default: mostly bushy, with runs of nested nodes, as modelled scenes
are), bushy (each node under a node chosen at random before it), wide (every node under
the root), chain (each node under the one before), balanced (K children per node)."""
import argparse
import random
import sys

KINDS = [("Box", 70), ("Dummy", 12), ("Spline", 8), ("Light", 5), ("Camera", 5)]


def parents_of(shape, n, fanout, rng):
    if shape == "wide":
        return [-1] + [0] * (n - 1)
    if shape == "chain":
        return list(range(-1, n - 1))
    if shape == "balanced":
        return [-1] + [(i - 1) // fanout for i in range(1, n)]
    parents = [-1]
    for i in range(1, n):
        if shape == "scene" and rng.random() < 0.3:
            parents.append(i - 1)  # nested under the node just made
        else:
            parents.append(rng.randrange(i))
    return parents


def labels_of(n, rng):
    words = [word for word, _ in KINDS]
    weights = [weight for _, weight in KINDS]
    kinds = rng.choices(words, weights, k=n - 1)
    return ["Root"] + ["%s%d" % (kind, i) for i, kind in enumerate(kinds, 1)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("n", type=int, help="the number of nodes, the root included")
    parser.add_argument("file", help="the tree file to write ('-': standard output)")
    parser.add_argument("--shape", choices=["scene", "bushy", "wide", "chain", "balanced"], default="scene")
    parser.add_argument("--fanout", type=int, default=4, help="children per node of the balanced shape")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if args.n < 1 or args.fanout < 1:
        parser.error("N and --fanout are 1 or more")
    rng = random.Random(args.seed)
    parents = parents_of(args.shape, args.n, args.fanout, rng)
    labels = labels_of(args.n, rng)
    lines = [str(args.n)] + ["%d %s" % pair for pair in zip(parents, labels)]
    text = "\n".join(lines) + "\n"
    if args.file == "-":
        sys.stdout.write(text)
    else:
        with open(args.file, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
