#!/usr/bin/env python3
"""Runs scenehost.exe on one of the scripts beside this file and checks what it wrote.

The script's @OUT@ stands for the output folder (as a Windows path under Wine). The
checks for each script are the check_<name> functions below; each raises on a fault.
"""
import argparse
import importlib.util
import json
import os
import struct
import subprocess
import sys

from quillo_ids import (IDM_FILTER_CAMERAS, IDM_FILTER_GEOMETRY, IDM_FILTER_HELPERS, IDM_FILTER_LIGHTS,
                        IDM_FILTER_SHAPES, IDM_FILTER_SPACE_WARPS, IDM_PAN, IDM_SELECT)

HERE = os.path.dirname(os.path.abspath(__file__))
HIDDEN_TEXT = "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel"
FILTERS = [IDM_FILTER_GEOMETRY, IDM_FILTER_SHAPES, IDM_FILTER_LIGHTS, IDM_FILTER_CAMERAS, IDM_FILTER_HELPERS,
           IDM_FILTER_SPACE_WARPS]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def load(out, name):
    with open(os.path.join(out, name), encoding="utf-8") as f:
        return json.load(f)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_members(dump):
    expect(sorted(dump) == sorted(["scene", "client", "toolbar", "view", "frameMenu", "messages", "menus"]),
           "dump members: %s" % sorted(dump))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG: " + path)
    expect(head[12:16] == b"IHDR", "no IHDR first")
    return struct.unpack(">II", head[16:24])


def check_show_and_pan(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    shown = load(out, "shown.json")
    expect_members(shown)
    view = shown["view"]
    expect(view is not None and view["visible"] is True, "the view is not shown")
    expect(view["toolMode"] == 1, "the first tool is Select")
    pressed = shown["toolbar"]["pressed"]
    expect(pressed == sorted(pressed), "pressed ids ascending")
    expect(IDM_SELECT in pressed and all(f in pressed for f in FILTERS), "Select and the six filters pressed: %s" % pressed)
    names = [n["name"] for n in shown["scene"]["nodes"]]
    boxes = [n["name"] for n in view["allNodes"]]
    expect(boxes[0] == names[0] and sorted(boxes) == sorted(names), "one box per scene node")
    expect(shown["client"]["width"] > 0 and shown["client"]["height"] > 0, "the client window has an area")
    expect([m["text"] for m in shown["frameMenu"]][:2] == ["&View", "&Select"], "the frame's menu bar")
    expect(shown["messages"] == [] and shown["menus"] == [], "nothing modal yet")
    expect(png_size(os.path.join(out, "client.png")) == (shown["client"]["width"], shown["client"]["height"]),
           "the snapshot is the client window's size")

    panned = load(out, "panned.json")
    expect(panned["view"]["toolMode"] == 2, "the Pan tool is chosen")
    pressed = panned["toolbar"]["pressed"]
    expect(IDM_PAN in pressed and IDM_SELECT not in pressed, "only the Pan tool of the tools is pressed: %s" % pressed)
    expect(panned["view"]["magic"] == view["magic"], "the same view")


def check_close_and_reshow(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    closed = load(out, "closed.json")
    expect(closed["messages"] == [HIDDEN_TEXT], "the close box's information: %r" % closed["messages"])
    expect(closed["view"]["visible"] is False, "hidden after the close box")
    reshown = load(out, "reshown.json")
    expect(reshown["messages"] == [], "messages are taken by the dump that reports them")
    expect(reshown["view"]["visible"] is True, "shown again")
    expect(reshown["view"]["magic"] == closed["view"]["magic"], "the same view came back")
    hidden = load(out, "hidden.json")
    expect(hidden["view"]["visible"] is False and hidden["messages"] == [], "Hide hides without a message")
    expect(hidden["view"]["magic"] == closed["view"]["magic"], "Hide keeps the view")
    ended = load(out, "ended.json")
    expect(ended["view"] is None and ended["client"] is None and ended["toolbar"] is None
           and ended["frameMenu"] is None, "no view after Close")


def check_errors_keep_going(out, result):
    expect(result.returncode == 1, "exit code %d with failed lines" % result.returncode)
    for line in ["errors_keep_going.script:4: no node named 'Nope'",
                 "errors_keep_going.script:7: unknown command 'frobnicate'"]:
        expect(line in result.stderr, "stderr names the line: " + line + "\n" + result.stderr)
    after = load(out, "after.json")
    names = [n["name"] for n in after["scene"]["nodes"]]
    expect(names == ["Scene Root", "Box", "Lamp"], "the lines after the errors ran: %s" % names)
    expect(after["view"] is not None, "utility show ran between the failed lines")


def expect_no_caught_errors(out):
    """Every error a procedure of the plug-in catches is traced into the host's log."""
    path = os.path.join(out, "scenehost.log")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8", errors="replace") as f:
        caught = [line for line in f if "QUILLO_CAUGHT " in line]
    expect(not caught, "errors caught in the plug-in's procedures: %r" % caught)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", default="", help="runs Windows programs (wine-run); none on Windows")
    parser.add_argument("--bin", required=True, help="folder of scenehost.exe")
    parser.add_argument("--plugins", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--keep-going", action="store_true")
    parser.add_argument("--dir", default=HERE, help="folder of the scripts")
    parser.add_argument("--checks", default="", help="a Python file whose check_<name> functions to use")
    args = parser.parse_args()
    checks = globals()
    if args.checks:
        spec = importlib.util.spec_from_file_location("script_checks", args.checks)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        checks = vars(module)

    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        os.remove(os.path.join(args.out, old))
    with open(os.path.join(args.dir, args.name + ".script"), encoding="utf-8") as f:
        script = f.read().replace("@OUT@", windows_path(args.out)).replace("@DIR@", windows_path(args.dir))
    script_path = os.path.join(args.out, args.name + ".script")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    # The plug-in's settings under a key of this run's own: a script that changes them
    # starts from the defaults however an earlier run ended.
    env = dict(os.environ)
    if env.get("QUILLO_SETTINGS_KEY"):
        env["QUILLO_SETTINGS_KEY"] += "\\run %d" % os.getpid()
    command = [os.path.join(args.bin, "scenehost.exe"), "--script", windows_path(script_path),
               "--plugins", windows_path(args.plugins), "--log", windows_path(os.path.join(args.out, "scenehost.log"))]
    if args.keep_going:
        command.append("--keep-going")
    if args.emulator:
        command.insert(0, args.emulator)
    result = subprocess.run(command, capture_output=True, text=True, timeout=120, env=env)
    try:
        checks["check_" + args.name](args.out, result)
        expect_no_caught_errors(args.out)
    except AssertionError as fault:
        print("FAILED: %s\n--- stderr ---\n%s" % (fault, result.stderr))
        return 1
    print("ok: " + args.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
