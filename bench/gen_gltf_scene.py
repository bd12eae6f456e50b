#!/usr/bin/env python3
"""Writes a reproducible glTF 2.0 scene of a typical shape, for scenehost's benchmarks.

Usage: gen_gltf_scene.py N OUT.gltf [SEED]

N nodes (the host adds its own root above them), the same for the same N and SEED:
  * about N/50 top-level objects;
  * each top-level object gets a heavy-tailed share of the other nodes (Pareto(1.5)
    shares, capped): most objects are a single mesh, a few are big rigs or groups;
  * inside an object's subtree, 4 % of the steps add a chain of 3..25 bones under a
    random node, 30 % add a node to the object's own node (wide groups) and the rest add
    one under a random node of the subtree; depth is capped at 30.
Names are unique ("Box000123"). Boxes, spheres, cylinders, meshes and planes have a mesh
(one of 64, each with one of 16 materials), cameras a camera, lights a punctual light;
the rest are plain nodes. Buffers are not written: scenehost never reads them.
"""
import json
import random
import sys

PREFIXES = ["Box", "Sphere", "Cylinder", "Bone", "Dummy", "Point", "Mesh",
            "Plane", "Camera", "Light", "Group", "Spline", "Helper", "Biped"]
MESHES = {"Box", "Sphere", "Cylinder", "Mesh", "Plane"}
MAX_DEPTH = 30
MESH_COUNT = 64
MATERIAL_COUNT = 16


def scene_tree(n, seed):
    """Parents (-1 for a top-level node) and name prefixes of n nodes, parents first."""
    rng = random.Random(seed)
    parent, depth, kinds = [], [], []

    def add(p, kind=None):
        parent.append(p)
        depth.append(depth[p] + 1 if p >= 0 else 1)
        kinds.append(kind or rng.choice(PREFIXES))
        return len(parent) - 1

    tops = [add(-1) for _ in range(max(1, n // 50))][:n]
    remaining = n - len(tops)
    shares = [min(rng.paretovariate(1.5) - 1.0, 500.0) for _ in tops]
    total = sum(shares) or 1.0
    budgets = [int(remaining * s / total) for s in shares]
    for _ in range(remaining - sum(budgets)):
        budgets[rng.randrange(len(budgets))] += 1
    for top, budget in zip(tops, budgets):
        members = [top]
        while budget > 0:
            r = rng.random()
            if r < 0.04 and budget >= 3:
                p = rng.choice(members)
                length = min(budget, rng.randint(3, 25), MAX_DEPTH - depth[p])
                if length <= 0:
                    continue
                for _ in range(length):
                    p = add(p, "Bone")
                    members.append(p)
                budget -= length
            else:
                p = top if r < 0.34 else rng.choice(members)
                if depth[p] >= MAX_DEPTH:
                    continue
                members.append(add(p))
                budget -= 1
    return parent, kinds


def gltf_document(n, seed):
    parent, kinds = scene_tree(n, seed)
    rng = random.Random(seed + 1)
    children = [[] for _ in parent]
    for i, p in enumerate(parent):
        if p >= 0:
            children[p].append(i)
    nodes = []
    cameras = lights = 0
    for i, kind in enumerate(kinds):
        node = {"name": "%s%06d" % (kind, i)}
        if children[i]:
            node["children"] = children[i]
        if kind in MESHES:
            node["mesh"] = rng.randrange(MESH_COUNT)
        elif kind == "Camera":
            node["camera"] = cameras
            cameras += 1
        elif kind == "Light":
            node["extensions"] = {"KHR_lights_punctual": {"light": lights}}
            lights += 1
        nodes.append(node)
    return {
        "asset": {"version": "2.0", "generator": "gen_gltf_scene.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {
            "lights": [{"type": "point", "color": [1, 1, 1]} for _ in range(lights)]}},
        "scene": 0,
        "scenes": [{"nodes": [i for i, p in enumerate(parent) if p < 0]}],
        "nodes": nodes,
        "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}
                    for _ in range(cameras)],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": m % MATERIAL_COUNT}]}
                   for m in range(MESH_COUNT)],
        "materials": [{"name": "Material%02d" % m,
                       "pbrMetallicRoughness": {"baseColorFactor": [
                           round(rng.random(), 3), round(rng.random(), 3), round(rng.random(), 3), 1]}}
                      for m in range(MATERIAL_COUNT)],
        "accessors": [{"componentType": 5126, "count": 3, "type": "VEC3"}],
    }


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    n = int(argv[1])
    seed = int(argv[3]) if len(argv) == 4 else 1
    if n < 1:
        sys.exit("N must be at least 1")
    with open(argv[2], "w") as out:
        json.dump(gltf_document(n, seed), out, separators=(",", ":"))
        out.write("\n")


if __name__ == "__main__":
    main(sys.argv)
