"""Checks of the diagram view's scripts (tests/scripts/*.script), run by the automation's
script runner (tests/automation/e2e/check_scripts.py --checks this-file)."""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "automation", "e2e"))
from check_scripts import expect, load, png_size  # noqa: E402


def boxes(dump):
    return dump["view"]["allNodes"]


def depth_of(dump):
    parents = {n["name"]: n["parent"] for n in dump["scene"]["nodes"]}
    depth = {}
    for name in parents:
        d, p = 0, parents[name]
        while p is not None:
            d, p = d + 1, parents[p]
        depth[name] = d
    return depth


def height(box):
    return box["bottom"] - box["top"]


def extents(dump):
    shown = boxes(dump)[1:]  # the root's box is never drawn and not part of the extents
    return (min(b["left"] for b in shown), max(b["right"] for b in shown),
            min(b["top"] for b in shown), max(b["bottom"] for b in shown))


def expect_fitted(dump, what):
    width, high = dump["client"]["width"], dump["client"]["height"]
    min_x, max_x, min_y, max_y = extents(dump)
    expect(min_x >= -1 and max_x <= width + 1 and min_y >= -1 and max_y <= high + 1,
           "%s: the diagram lies inside the %dx%d client area: %r" % (what, width, high, extents(dump)))
    fill = max((max_x - min_x) / width, (max_y - min_y) / high)
    clamped = abs(height(boxes(dump)[1]) - 80) < 0.01
    expect(clamped or 0.9 <= fill <= 0.96, "%s: the limiting axis fills 95%% of the window (%.3f)" % (what, fill))
    # The extents' centre sits at the client centre.
    expect(abs((min_x + max_x) / 2 - width // 2) <= 2 and abs((min_y + max_y) / 2 - high // 2) <= 2,
           "%s: centred: %r in %dx%d" % (what, extents(dump), width, high))
    h = dump["client"]["hscroll"]
    expect(h["min"] == 0 and h["max"] == width and h["page"] == width and h["pos"] == 0,
           "%s: a diagram inside the window gives a range of just the client area: %r" % (what, h))


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def layout_faults(dump):
    """Where the boxes stray from the tree layout's rule, in 32-bit floats: children side
    by side in strips one level (75) lower, each box centred in its strip of max(children's
    spans, width + height / 2). A paint has since fitted every shown box's width to its
    label in the paint font, keeping its centre, so the width each box was laid out with is
    found again: the whole number of box heights (halved down to even) that puts the box's
    centre where it is, the one nearest its present width."""
    by_name = {b["name"]: b for b in boxes(dump)}
    faults = []

    def centre(b):
        return f32(f32(b["left"] + b["right"]) * f32(0.5))

    def lay_out(box, x):
        total = f32(0)
        for child in box["children"]:
            total = f32(total + lay_out(by_name[child], int(f32(x + total))))
        if box["collapsed"]:
            total = f32(0)
        h = height(box)
        present = f32(box["right"] - box["left"])
        widths = sorted({present} | {f32(2 * (int(h * m) // 2)) for m in range(1, 400)}, key=lambda w: abs(w - present))
        for width in widths:
            footprint = f32(width + f32(h / 2))
            span = total if total >= footprint else footprint
            left = int(f32(x + f32(f32(span - footprint) / 2)))
            if abs(f32(left + width * 0.5) - centre(box)) < 1e-3:
                return span
        faults.append("%s (centre %r) is not where its strip puts a box of any width" % (box["name"], centre(box)))
        return f32(present + f32(h / 2))

    lay_out(boxes(dump)[0], 0)
    return faults


def check_view_layout(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    built = load(out, "built.json")
    depth = depth_of(built)
    names = [n["name"] for n in built["scene"]["nodes"]]
    expect([b["name"] for b in boxes(built)] == names, "one box per node, in the scene's pre-order")
    for b in boxes(built):
        expect(height(b) == 15, "built at the reference scale: %r" % b)
        expect(b["top"] == 75 * depth[b["name"]], "depth k has its top at 75k: %r" % b)
        width = b["right"] - b["left"]
        expect(any(width == 2 * (15 * m // 2) for m in range(1, 200)),
               "widths are whole box heights, halved down to even: %r" % b)
    faults = layout_faults(built)
    expect(not faults, "laid out as a top-down tree: %s" % faults)

    arranged = load(out, "arranged.json")
    expect_fitted(arranged, "A")
    h = height(boxes(arranged)[0])
    expect(all(abs(height(b) - h) < 1e-3 for b in boxes(arranged)), "all boxes share the root's height")

    zoomed = load(out, "zoomed.json")
    ratio = height(boxes(zoomed)[0]) / h
    expect(abs(ratio - 1.02 ** 12) < 1e-3 or abs(height(boxes(zoomed)[0]) - 80) < 1e-3,
           "one wheel notch zooms in by 1.02^12: %.4f" % ratio)
    for before, after in zip(boxes(arranged), boxes(zoomed)):
        # The point under the wheel stays where it was; the paint after the zoom fits the
        # widths to the new font size around the boxes' centres.
        centre_before = (before["left"] + before["right"]) / 2
        centre_after = (after["left"] + after["right"]) / 2
        expect(abs((centre_after - 200) - (centre_before - 200) * ratio) < 0.05 and
               abs((after["top"] - 150) - (before["top"] - 150) * ratio) < 0.05, "zoomed about (200, 150)")

    fitted = load(out, "fitted.json")
    expect_fitted(fitted, "Zoom Extents")
    off = load(out, "auto-off.json")
    expect(off["view"]["autoArrange"] is False and boxes(off) == boxes(fitted),
           "turning Auto Arrange off moves nothing")

    resized = load(out, "resized.json")
    expect(resized["client"]["width"] < fitted["client"]["width"], "the client shrank with the frame")
    v = resized["client"]["vscroll"]
    expect(v["page"] == resized["client"]["height"] and v["pos"] == 0, "the vertical bar follows the new size")
    expect(png_size(os.path.join(out, "frame.png"))[0] > resized["client"]["width"], "a frame snapshot")


def same_boxes(a, b):
    """The same boxes, but that each paint's width fit may move a box by a rounding step."""
    edges = ("left", "right", "top", "bottom")
    return len(a) == len(b) and all(
        {k: v for k, v in x.items() if k not in edges} == {k: v for k, v in y.items() if k not in edges}
        and all(abs(x[e] - y[e]) <= 1e-3 * max(1.0, abs(x[e])) for e in edges) for x, y in zip(a, b))


def check_view_reshow(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    first, again, rebuilt = (load(out, n) for n in ("first.json", "again.json", "rebuilt.json"))
    expect(again["view"]["magic"] == first["view"]["magic"] and same_boxes(boxes(again), boxes(first)),
           "Hide then Show brings back the same diagram")
    expect(rebuilt["view"]["magic"] not in (0, first["view"]["magic"]), "a new view draws a new magic")
    expect([b["name"] for b in boxes(rebuilt)] == [b["name"] for b in boxes(first)],
           "the new view has one box per node again, none missing for a stale chunk")
    expect(all(height(b) == 15 for b in boxes(rebuilt)), "the new diagram starts at the reference scale")


# ---------------------------------------------------------------- painted pictures

BACKGROUND = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FROZEN_GREY = (128, 128, 128)


def read_png(path):
    """The RGB rows of a PNG as the automation writes it (8-bit RGB, or RGBA as renderers
    write it, with any of the standard filters)."""
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG: " + path)
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            expect(depth == 8 and colour in (2, 6), "8-bit RGB or RGBA expected")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def box_named(dump, name):
    for b in boxes(dump):
        if b["name"] == name:
            return b
    raise AssertionError("no box " + name)


def node_named(dump, name):
    for n in dump["scene"]["nodes"]:
        if n["name"] == name:
            return n
    raise AssertionError("no node " + name)


def fill_of(picture, box):
    """The colour of a box's fill beside its outline, left of its label."""
    return picture[int(box["top"]) + 3][int(box["left"]) + 3]


def colours_inside(picture, box, inset=2):
    seen = {}
    for y in range(int(box["top"]) + inset, int(box["bottom"]) - inset):
        for x in range(int(box["left"]) + inset, int(box["right"]) - inset):
            seen[picture[y][x]] = seen.get(picture[y][x], 0) + 1
    return seen


def material_byte(k):
    return int(0.5 + min(max(k, 0.0), 1.0) * 255)


def hatch_of(picture, box, lines):
    """Which diagonals carry a box's hatch lines: forward (falling to the right), backward,
    cross, or none."""
    down, up, n = {}, {}, 0
    for y in range(int(box["top"]) + 2, int(box["bottom"]) - 2):
        for x in range(int(box["left"]) + 2, int(box["right"]) - 2):
            if picture[y][x] == lines:
                down[(x - y) % 8] = down.get((x - y) % 8, 0) + 1
                up[(x + y) % 8] = up.get((x + y) % 8, 0) + 1
                n += 1
    if n == 0:
        return "none"
    if max(down.values()) == n:
        return "forward"
    if max(up.values()) == n:
        return "backward"
    return "cross" if max(down.values()) + max(up.values()) >= n else "other"


def check_view_paint(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    objects = load(out, "objects.json")
    picture = read_png(os.path.join(out, "objects.png"))
    expect(len(picture) == objects["client"]["height"] and len(picture[0]) == objects["client"]["width"],
           "the snapshot is the client window")
    expect(picture[2][2] == BACKGROUND, "the background is the light grey brush: %r" % (picture[2][2],))
    root = boxes(objects)[0]
    expect(all(c == BACKGROUND for c in colours_inside(picture, root, 0)) or root["top"] < 0,
           "the root's box is never drawn")
    drawn = 0
    for b in boxes(objects)[1:]:
        node = node_named(objects, b["name"])
        if node["superClassId"] == 0x60:  # a system: no category, never drawn
            expect(all(c in (BACKGROUND, BLACK, WHITE) for c in colours_inside(picture, b)),
                   "%s is not drawn" % b["name"])
            continue
        if node["nodeHidden"] or node["selected"]:
            continue
        expected = FROZEN_GREY if node["frozen"] else None
        colour = fill_of(picture, b)
        if expected:
            expect(colour == expected, "%s is frozen grey: %r" % (b["name"], colour))
        drawn += 1
    expect(drawn >= 15, "the shown boxes are drawn: %d" % drawn)
    # Object colours, with the label's colour by the fill's average.
    for name, fill, text in (("Table", (140, 90, 40), WHITE), ("Floor", (150, 150, 150), BLACK),
                             ("Lamp Base", (60, 60, 60), WHITE), ("Teapot", (230, 230, 240), BLACK)):
        b = box_named(objects, name)
        expect(fill_of(picture, b) == fill, "%s in its object colour: %r" % (name, fill_of(picture, b)))
        inside = colours_inside(picture, b)
        expect(inside.get(text, 0) > 0, "%s's label is %r: %r" % (name, text, inside))
    # Group heads: 3-pixel blue outlines; members' outlines and lines to them blue.
    head = box_named(objects, "Chair Group")
    x = int((head["left"] + head["right"]) / 2) - 6
    expect([picture[int(head["top"]) + i][x] for i in range(3)] == [(0, 0, 255)] * 3, "a group head's outline")
    seat = box_named(objects, "Chair Seat")
    expect(picture[int(seat["top"])][int(seat["left"]) + 3] == (0, 0, 255), "a member's outline")
    mid = (int(((head["left"] + head["right"]) / 2 + (seat["left"] + seat["right"]) / 2) / 2),
           int(((head["top"] + head["bottom"]) / 2 + (seat["top"] + seat["bottom"]) / 2) / 2))
    expect(picture[mid[1]][mid[0]] == (0, 0, 200), "the line to a member is blue: %r" % (picture[mid[1]][mid[0]],))
    table, top = box_named(objects, "Table"), box_named(objects, "Table Top")
    mid = (int(((table["left"] + table["right"]) / 2 + (top["left"] + top["right"]) / 2) / 2),
           int(((table["top"] + table["bottom"]) / 2 + (top["top"] + top["bottom"]) / 2) / 2))
    expect(picture[mid[1]][mid[0]] == BLACK, "a parent's line is black at its arrowhead's tip")
    # Hidden boxes are hatched: by their own flag with a category hidden (both hidden
    # queries: cross), and by their category alone (backward); a frozen one in grey.
    expect(hatch_of(picture, box_named(objects, "Hidden Box"), WHITE) == "cross", "Hidden Box hatched across")
    expect(hatch_of(picture, box_named(objects, "Wind"), WHITE) == "backward", "Wind hatched by its category")

    material = read_png(os.path.join(out, "material.png"))
    dump = load(out, "material.json")
    expect(dump["scene"]["currentTime"] == 4800, "the time was set")
    shade = box_named(dump, "Lamp Shade")
    expect(fill_of(material, shade) == (255, material_byte(0.6), material_byte(0.2)),
           "the lamp shade's material colour at the current time: %r" % (fill_of(material, shade),))
    expect(fill_of(material, box_named(dump, "Table Top")) == (140, 89, 38), "Oak as a material colour")
    expect(fill_of(material, box_named(dump, "Teapot")) == (230, 230, 240), "another material class: object colour")
    start = read_png(os.path.join(out, "material-start.png"))
    expect(fill_of(start, shade) == (242, 235, 204), "the shade at time 0: %r" % (fill_of(start, shade),))

    standard = read_png(os.path.join(out, "standard.png"))
    dump = load(out, "standard.json")
    expect(fill_of(standard, box_named(dump, "Table")) == BLACK, "Standard: black boxes")
    expect(fill_of(standard, box_named(dump, "Frozen Sphere")) == FROZEN_GREY, "Standard: frozen grey")
    # A frozen node hidden by its category: grey hatch lines over black.
    expect(hatch_of(standard, box_named(dump, "Gravity"), FROZEN_GREY) == "backward", "Gravity hatched in grey")
    unhidden = read_png(os.path.join(out, "unhidden.png"))
    dump = load(out, "unhidden.json")
    expect(dump["scene"]["hideFlags"] == [], "no category hidden")
    expect(hatch_of(unhidden, box_named(dump, "Wind"), WHITE) == "none", "Wind solid again")
    expect(hatch_of(unhidden, box_named(dump, "Hidden Box"), WHITE) == "forward",
           "Hidden Box hidden by its flag alone: hatched forward")

    # Zoomed out to boxes 8 pixels high the labels go; zoomed back, they return.
    for name, has_labels in (("small", False), ("large", True)):
        dump = load(out, name + ".json")
        picture = read_png(os.path.join(out, name + ".png"))
        table = box_named(dump, "Table")
        expect((height(table) > 8) == has_labels, "%s: box height %.2f" % (name, height(table)))
        inside = colours_inside(picture, table, 1)
        expect((inside.get(WHITE, 0) > 0) == has_labels, "%s: Table's white label %s: %r"
               % (name, "shows" if has_labels else "is gone", inside))


def expect_mirrors(dump, what):
    """The diagram has one linked box per scene node, with the scene's parent and children."""
    scene = {n["name"]: n for n in dump["scene"]["nodes"]}
    view = {b["name"]: b for b in boxes(dump)}
    expect(len(boxes(dump)) == len(scene) and sorted(view) == sorted(scene),
           "%s: one box per node: %s against %s" % (what, sorted(view), sorted(scene)))
    for name, box in view.items():
        node = scene[name]
        expect(not box["removed"] and not box["orphan"], "%s: %s is linked" % (what, name))
        expect(box["parent"] == node["parent"], "%s: %s hangs under %r, in the scene under %r"
               % (what, name, box["parent"], node["parent"]))
        expect(sorted(box["children"]) == sorted(node["children"]), "%s: children of %s" % (what, name))


def removed_names(dump):
    return [b["name"] for b in dump["view"]["removed"]]


def check_view_follows_scene(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    dumps = {n: load(out, n + ".json") for n in
             ("shown", "created", "linked", "grouped", "deleted", "undone", "redone", "ungrouped", "reloaded",
              "reopened")}
    for name, dump in dumps.items():
        expect_mirrors(dump, name)
    created = dumps["created"]
    by_name = {b["name"]: b for b in boxes(created)}
    table = by_name["Table"]
    crate = by_name["Crate"]
    expect(boxes(created)[-2]["name"] == "Crate" and boxes(created)[-1]["name"] == "Spot",
           "new boxes are listed last")
    # Node: beside the parent's subtree, no other box moved.
    expect(crate["top"] > table["top"] and crate["left"] > table["right"], "Crate placed beside Table's subtree")
    def rect(b):
        return (b["name"], b["left"], b["right"], b["top"], b["bottom"])
    expect([rect(b) for b in boxes(created)[:-2]] == [rect(b) for b in boxes(dumps["shown"])], "no other box moved")
    expect({b["name"]: b for b in boxes(dumps["linked"])}["Spotlight"]["parent"] == "Scene Root", "renamed")
    grouped = {b["name"]: b for b in boxes(dumps["grouped"])}
    expect(grouped["Wind"]["parent"] == "Forces" and grouped["Gravity"]["parent"] == "Forces", "grouped")
    deleted = dumps["deleted"]
    expect("Table" in removed_names(deleted), "the deleted node's window waits out of the diagram")
    expect(all(b["removed"] for b in deleted["view"]["removed"]), "flagged removed")
    undone = dumps["undone"]
    expect("Table" not in removed_names(undone), "back in the diagram")
    expect(undone["view"]["liveWindows"] == deleted["view"]["liveWindows"],
           "the undo brought back the same window, no new one: %d, %d"
           % (undone["view"]["liveWindows"], deleted["view"]["liveWindows"]))
    expect("Table" in removed_names(dumps["redone"]), "the redo takes it out again")
    ungrouped = {b["name"]: b for b in boxes(dumps["ungrouped"])}
    expect("Forces" not in ungrouped and ungrouped["Wind"]["parent"] == "Scene Root", "the group undone")


def handle_traces(out):
    with open(os.path.join(out, "scenehost.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    marker = "QUILLO_HANDLES "
    lines = [line[line.index(marker) + len(marker):].strip() for line in log.splitlines() if marker in line]
    return log, [dict(item.split("=") for item in line.split()) for line in lines]


def check_view_exit_open(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    before = load(out, "before-exit.json")
    expect(before["view"] is not None and before["view"]["visible"], "the view was open at the end")
    log, traces = handle_traces(out)
    expect(len(traces) >= 2, "the view's close and the module's unload are traced: %r" % traces)
    closed, unloaded = traces[-2], traces[-1]
    expect(closed["windows"] == "0" and int(closed["records"]) > 0,
           "closed at shutdown with records pending and no window left: %r" % closed)
    expect(unloaded == {"gdi": "0", "user": "0", "host": "0", "windows": "0", "caught": "0", "records": "0"},
           "nothing left at unload: %r" % unloaded)
    expect("assert1" not in log, "no internal error reported")
    expect("exit code 0" in log, "the session ended with its code")


def collapsed_names(dump):
    return sorted(b["name"] for b in boxes(dump) if b["collapsed"])


def check_view_folds(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    folded = load(out, "folded.json")
    expect(folded["view"]["keepFolds"] is True, "Keep Folds is on by default")
    expect(collapsed_names(folded) == ["Box01"], "the context menu's Collapse folds Box01: %r" % collapsed_names(folded))
    for name in ("reshown", "loaded", "undone", "imported"):
        dump = load(out, name + ".json")
        expect(collapsed_names(dump) == ["Box01"], "%s: Box01 is built folded: %r" % (name, collapsed_names(dump)))
        by_name = {b["name"]: b for b in boxes(dump)}
        expect(by_name["Box01"]["children"] == ["Sphere01", "Light01"], "%s: Box01 keeps its children" % name)
    # A folded box takes no room for what it hides: Camera01 stands next to it.
    reshown = {b["name"]: b for b in boxes(load(out, "reshown.json"))}
    expanded = {b["name"]: b for b in boxes(folded)}
    expect(reshown["Camera01"]["left"] < expanded["Camera01"]["left"],
           "the rebuilt diagram is arranged around the fold: %r" % reshown["Camera01"])
    with open(os.path.join(out, "folded.scene"), encoding="utf-8") as f:
        saved = {n["name"]: n for n in json.load(f)["nodes"]}
    fold_chunks = [c for c in saved["Box01"]["appData"] if c["subId"] == 769]
    expect(len(fold_chunks) == 1 and base64.b64decode(fold_chunks[0]["data"]) == struct.pack("<II", 1, 1),
           "Box01 carries one fold chunk, version 1, collapsed: %r" % fold_chunks)
    expect(all(c["subId"] != 769 for c in saved["Camera01"]["appData"]), "an expanded box never folded gets none")
    window_chunks = [c for c in saved["Box01"]["appData"] if c["subId"] == 768]
    expect(len(window_chunks) == 1 and len(base64.b64decode(window_chunks[0]["data"])) == 8,
           "the window stamp stays as it is beside it")

    unreadable = load(out, "unreadable.json")
    expect(collapsed_names(unreadable) == ["Folded"], "chunks that cannot be read leave their boxes expanded: %r"
           % collapsed_names(unreadable))
    with open(os.path.join(out, "scenehost.log"), encoding="utf-8", errors="replace") as f:
        log = f.read().split("fold chunks that cannot be read follow", 1)[1]
    lines = [line for line in log.splitlines() if "kept fold" in line]
    expect(len(lines) == 2 and '"Short"' in lines[0] and '"Version 2"' in lines[1],
           "one log line for each unreadable chunk: %r" % lines)

    off = load(out, "off-reshown.json")
    expect(off["view"]["keepFolds"] is False and collapsed_names(off) == [],
           "with Keep Folds off no chunk is read: %r" % collapsed_names(off))
    expect(collapsed_names(load(out, "off-folded.json")) == ["Box01"], "Collapse folds with the option off too")

    def fold_chunks(scene_file, name):
        with open(os.path.join(out, scene_file), encoding="utf-8") as f:
            nodes = {n["name"]: n for n in json.load(f)["nodes"]}
        return [base64.b64decode(c["data"]) for c in nodes[name]["appData"] if c["subId"] == 769]

    expect(fold_chunks("off.scene", "Box01") == [], "with Keep Folds off no chunk is written")
    expect(load(out, "on-again.json")["view"]["keepFolds"] is True, "switched on again")
    expect(fold_chunks("on-again.scene", "Box01") == [struct.pack("<II", 1, 1)],
           "switched on, the folds the boxes show are kept")
    expect(fold_chunks("on-again.scene", "Point01") == [], "and expanded boxes get no chunk")


SVG = "{http://www.w3.org/2000/svg}"


def svg_boxes(root):
    """The boxes of an exported SVG in paint order: each its rects (outline, then a folded
    box's inner frame) and its label, if it has one."""
    found = []
    for group in root.findall(SVG + "g"):
        for element in group:
            if element.tag == SVG + "rect":
                if found and found[-1]["label"] is None and len(found[-1]["rects"]) == 1 and \
                        float(element.get("x")) > float(found[-1]["rects"][0].get("x")) + 3:
                    found[-1]["rects"].append(element)
                else:
                    found.append({"rects": [element], "label": None})
            elif element.tag == SVG + "text":
                found[-1]["label"] = element.text
    return found


def corner(rect):
    return int(float(rect.get("x")) - float(rect.get("stroke-width")) / 2), \
        int(float(rect.get("y")) - float(rect.get("stroke-width")) / 2)


def check_view_export(out, result):
    expect(result.returncode == 1, "only the last line fails: exit code %d\n%s" % (result.returncode, result.stderr))
    expect("no-such-folder\\diagram.svg: cannot write the file: " in result.stderr,
           "an unwritable path is refused with its reason: %r" % result.stderr)
    left_over = [name for name in os.listdir(out) if ".part" in name]
    expect(left_over == [] and not os.path.exists(os.path.join(out, "no-such-folder")),
           "nothing half-written is left: %r" % left_over)

    view = load(out, "view.json")
    drawn = ["Box01", "Camera01", "Point01", "Teapot01", "A<&>'B", "Kübel"]
    with open(os.path.join(out, "diagram.svg"), "rb") as f:
        raw = f.read()
    expect(b"A&lt;&amp;&gt;&apos;B" in raw and "Kübel".encode("utf-8") in raw, "labels escaped, in UTF-8")
    root = ElementTree.fromstring(raw)
    width, height = int(root.get("width")), int(root.get("height"))
    shown = [b for b in boxes(view)[1:] if b["name"] in drawn]
    min_x = min(b["left"] for b in shown)
    max_x = max(b["right"] for b in shown)
    expect(width >= max_x - min_x + 20 and width <= max_x - min_x + 40, "the width covers the diagram: %d" % width)
    found = svg_boxes(root)
    expect(sorted(b["label"] for b in found) == sorted(drawn),
           "every drawn label, and only those: %r" % [b["label"] for b in found])
    folded = [b for b in found if len(b["rects"]) == 2]
    expect([b["label"] for b in folded] == ["Box01"], "the folded box has its inner frame")
    paths = root.findall(SVG + "g/" + SVG + "path")
    expect(len(paths) == 4, "a path per drawn line (three to parents, one target line): %d" % len(paths))
    colours = sorted(p.get("stroke") for p in paths)
    expect(colours == ["#000000", "#000000", "#000000", "#ffffff"], "black lines and a white target line: %r" % colours)

    snapshot = read_png(os.path.join(out, "view.png"))
    exported = read_png(os.path.join(out, "diagram.PNG"))
    expect((len(exported[0]), len(exported)) == (width, height), "the PNG has the SVG's size")
    rendered_path = os.path.join(out, "rendered.png")
    renderer = shutil.which("rsvg-convert")
    expect(renderer is not None, "rsvg-convert (librsvg2-bin) renders the SVG")
    subprocess.run([renderer, "-o", rendered_path, os.path.join(out, "diagram.svg")], check=True)
    rendered = read_png(rendered_path)
    expect((len(rendered[0]), len(rendered)) == (width, height), "rendered at the SVG's size")
    by_label = {b["label"]: b for b in found}
    for name in drawn:
        if name == "Teapot01":
            continue  # hatched: its fill is lines over a colour
        x, y = corner(by_label[name]["rects"][0])
        in_view = fill_of(snapshot, box_named(view, name))
        expect(exported[y + 3][x + 3] == in_view, "%s: the PNG's fill %r is the view's %r" % (name, exported[y + 3][x + 3], in_view))
        expect(rendered[y + 3][x + 3] == in_view,
               "%s: the SVG renders the view's fill %r: %r" % (name, in_view, rendered[y + 3][x + 3]))
    x, y = corner(by_label["Teapot01"]["rects"][0])
    teapot = box_named(view, "Teapot01")
    w, h = int(teapot["right"]) - int(teapot["left"]), int(teapot["bottom"]) - int(teapot["top"])
    as_box = {"left": x, "top": y, "right": x + w, "bottom": y + h}
    expect(colours_inside(exported, as_box) == colours_inside(snapshot, teapot), "the hatched box as the view paints it")
    expect(len(colours_inside(rendered, as_box)) >= 2, "the SVG's hatch has lines over the fill")
    expect(snapshot[2][2] == exported[2][2] == rendered[2][2] == (192, 192, 192), "the view's grey around the diagram")

    wide_w, wide_h = png_size(os.path.join(out, "wide.png"))
    wide_root = ElementTree.parse(os.path.join(out, "wide.svg")).getroot()
    full_w, full_h = int(wide_root.get("width")), int(wide_root.get("height"))
    expect(full_w > 16384 and wide_w == 16384 and abs(wide_h - full_h * 16384 / full_w) <= 1,
           "a PNG wider than 16384 pixels is scaled down to fit: %dx%d of %dx%d" % (wide_w, wide_h, full_w, full_h))
    expect(len(svg_boxes(wide_root)) == 80, "the SVG keeps the view's scale and every box")
    with open(os.path.join(out, "scenehost.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    for name in ("diagram.svg", "diagram.PNG", "wide.png", "wide.svg"):
        expect("plug-in progress: Exporting " + name + " in " in log, "the host's progress display showed " + name)


def drawn_extents(dump):
    shown = boxes(dump)[1:]
    return (min(b["left"] for b in shown), min(b["top"] for b in shown),
            max(b["right"] for b in shown), max(b["bottom"] for b in shown))


def check_view_overview(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    before = load(out, "before.json")["view"]["overview"]
    expect(before == {"visible": False, "width": 0, "height": 0, "viewport": [0, 0, 0, 0]},
           "no overview yet: %r" % before)
    shown = load(out, "shown.json")["view"]["overview"]
    expect(shown["visible"] is True and shown["width"] > 100 and shown["height"] > 80, "the overview is shown: %r" % shown)
    client = load(out, "shown.json")["client"]
    left, top, right, bottom = shown["viewport"]
    expect(0 <= left < right <= shown["width"] and 0 <= top < bottom <= shown["height"],
           "the whole diagram in view: the view's rectangle lies on the overview: %r" % shown)
    expect(abs((right - left) / (bottom - top) - client["width"] / client["height"]) < 0.05,
           "the rectangle has the client area's shape: %r for %r" % (shown["viewport"], client))

    zoomed = load(out, "zoomed.json")["view"]["overview"]
    zl, zt, zr, zb = zoomed["viewport"]
    factor = (boxes(load(out, "zoomed.json"))[0]["bottom"] - boxes(load(out, "zoomed.json"))[0]["top"]) / 15
    expect(factor > 2, "the wheel zoomed in: %r" % factor)
    # The picture fits the diagram and the view's area; the view's rectangle is the client
    # area at the picture's scale.
    zdump = load(out, "zoomed.json")
    ex = drawn_extents(zdump)
    cw, ch = zdump["client"]["width"], zdump["client"]["height"]
    ew, eh = max(ex[2], cw) - min(ex[0], 0), max(ex[3], ch) - min(ex[1], 0)
    scale = min((zoomed["width"] - 8) / ew, (zoomed["height"] - 8) / eh)
    expect(abs((zr - zl) - cw * scale) <= 3 and abs((zb - zt) - ch * scale) <= 3,
           "the rectangle is the client area at the picture's scale %.4f: %r" % (scale, zoomed))
    expect(zr - zl < right - left, "and smaller after zooming in: %r" % zoomed)

    # Where each click moves the view: the point under it to the client centre, held where
    # the view would leave the diagram (the view inside it where it is larger than the view).
    def expected_pan(before, overview, x, y):
        ex = drawn_extents(before)
        cw, ch = before["client"]["width"], before["client"]["height"]
        ux0, uy0, ux1, uy1 = min(ex[0], 0), min(ex[1], 0), max(ex[2], cw), max(ex[3], ch)
        scale = min((overview["width"] - 8) / (ux1 - ux0), (overview["height"] - 8) / (uy1 - uy0))
        origin_x = ux0 - (overview["width"] / scale - (ux1 - ux0)) / 2
        origin_y = uy0 - (overview["height"] / scale - (uy1 - uy0)) / 2

        def clamp(pan, a, b, length):
            lo, hi = -a, length - b
            if b - a >= length:
                lo, hi = hi, lo
            return min(max(pan, lo), hi)
        return (clamp(cw / 2 - (x / scale + origin_x), ex[0], ex[2], cw),
                clamp(ch / 2 - (y / scale + origin_y), ex[1], ex[3], ch))

    def moved(a, b):
        first, second = box_named(a, "Box01"), box_named(b, "Box01")
        return second["left"] - first["left"], second["top"] - first["top"]

    zoomed_dump = load(out, "zoomed.json")
    centred = load(out, "centred.json")
    want, got = expected_pan(zoomed_dump, zoomed, 130, 95), moved(zoomed_dump, centred)
    expect(abs(want[0] - got[0]) <= 8 and abs(want[1] - got[1]) <= 8,
           "a click centres the view on the point under it: moved %r, expected %r" % (got, want))
    corner = load(out, "corner.json")
    ex = drawn_extents(corner)
    cw, ch = corner["client"]["width"], corner["client"]["height"]
    # Up and left as far as the view may go: its top left corner at the diagram's where the
    # diagram is the larger, the diagram's bottom right at its own where it is the smaller.
    edge_x = ex[0] if ex[2] - ex[0] >= cw else ex[2] - cw
    edge_y = ex[1] if ex[3] - ex[1] >= ch else ex[3] - ch
    expect(abs(edge_x) <= 8 and abs(edge_y) <= 8,
           "a click past the diagram's corner stops at its edge: %r in %dx%d" % (ex, cw, ch))
    ol, ot, _, _ = corner["view"]["overview"]["viewport"]
    expect(ol >= 0 and ot >= 0, "the rectangle stays on the picture: %r" % corner["view"]["overview"])
    expect(load(out, "hidden.json")["view"]["overview"]["visible"] is False, "hidden")
