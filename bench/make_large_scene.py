#!/usr/bin/env python3
"""Writes a Collada scene of N nodes, for the import benchmark and the deep-file test.

    make_large_scene.py [--nodes N] [--shape tree|chain] [--fanout K] OUT.dae

tree: a complete K-ary tree (every node has K children until N are placed), pre-order;
chain: each node the only child of the one before, N levels deep. Every fourth node holds
an instance of one small mesh with a material; node i is named "node_i".
"""
import argparse

HEADER = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_effects>
    <effect id="brass-fx"><profile_COMMON><technique sid="common"><lambert>
      <diffuse><color>0.75 0.5 0.25 1</color></diffuse>
    </lambert></technique></profile_COMMON></effect>
  </library_effects>
  <library_materials>
    <material id="brass" name="Brass"><instance_effect url="#brass-fx"/></material>
  </library_materials>
  <library_geometries>
    <geometry id="tri" name="tri"><mesh>
      <source id="tri-pos"><float_array id="tri-pos-array" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#tri-pos-array" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="tri-vtx"><input semantic="POSITION" source="#tri-pos"/></vertices>
      <triangles material="mat" count="1"><input semantic="VERTEX" source="#tri-vtx" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="Scene" name="Scene">
"""
FOOTER = """    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
"""
MESH = ('<instance_geometry url="#tri"><bind_material><technique_common>'
        '<instance_material symbol="mat" target="#brass"/></technique_common></bind_material></instance_geometry>')


def children(shape, fanout, count, i):
    if shape == "chain":
        return [i + 1] if i + 1 < count else []
    first = fanout * i + 1
    return list(range(first, min(first + fanout, count)))


def write(out, count, shape, fanout):
    out.write(HEADER)
    # Iterative: a chain is as deep as it is long. A negative entry closes node -1 - i.
    stack = [0] if count else []
    while stack:
        i = stack.pop()
        if i < 0:
            out.write("</node>\n")
            continue
        out.write('<node id="n%d" name="node_%d">' % (i, i))
        if i % 4 == 0:
            out.write(MESH)
        stack.append(-1 - i)
        stack.extend(reversed(children(shape, fanout, count, i)))
    out.write(FOOTER)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--nodes", type=int, default=100000)
    parser.add_argument("--shape", choices=["tree", "chain"], default="tree")
    parser.add_argument("--fanout", type=int, default=8)
    parser.add_argument("out")
    args = parser.parse_args()
    with open(args.out, "w", encoding="utf-8") as f:
        write(f, args.nodes, args.shape, args.fanout)


if __name__ == "__main__":
    main()
