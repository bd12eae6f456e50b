"""Checks of the diagram view's scripts (tests/scripts/*.script), run by the automation's
script runner (tests/automation/e2e/check_scripts.py --checks this-file)."""
import os
import struct
import sys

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


def expected_lefts(dump):
    """Each box's left edge by the tree layout's rule, in 32-bit floats, from the widths the
    view measured: children side by side in strips one level (75) lower, each box centred
    in its strip of max(children's spans, width + height / 2)."""
    by_name = {b["name"]: b for b in boxes(dump)}
    lefts = {}

    def lay_out(box, x):
        total = f32(0)
        for child in box["children"]:
            total = f32(total + lay_out(by_name[child], int(f32(x + total))))
        if box["collapsed"]:
            total = f32(0)
        footprint = f32(f32(box["right"] - box["left"]) + f32(height(box) / 2))
        span = total if total >= footprint else footprint
        lefts[box["name"]] = int(f32(x + f32(f32(span - footprint) / 2)))
        return span

    lay_out(boxes(dump)[0], 0)
    return lefts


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
    expected = expected_lefts(built)
    for b in boxes(built):
        expect(b["left"] == expected[b["name"]], "laid out as a top-down tree: %r, expected left %r"
               % (b, expected[b["name"]]))

    arranged = load(out, "arranged.json")
    expect_fitted(arranged, "A")
    h = height(boxes(arranged)[0])
    expect(all(abs(height(b) - h) < 1e-3 for b in boxes(arranged)), "all boxes share the root's height")

    zoomed = load(out, "zoomed.json")
    ratio = height(boxes(zoomed)[0]) / h
    expect(abs(ratio - 1.02 ** 12) < 1e-3 or abs(height(boxes(zoomed)[0]) - 80) < 1e-3,
           "one wheel notch zooms in by 1.02^12: %.4f" % ratio)
    for before, after in zip(boxes(arranged), boxes(zoomed)):
        # The point under the wheel stays where it was.
        expect(abs((after["left"] - 200) - (before["left"] - 200) * ratio) < 0.05, "zoomed about (200, 150)")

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


def check_view_reshow(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    first, again, rebuilt = (load(out, n) for n in ("first.json", "again.json", "rebuilt.json"))
    expect(again["view"]["magic"] == first["view"]["magic"] and boxes(again) == boxes(first),
           "Hide then Show brings back the same diagram")
    expect(rebuilt["view"]["magic"] not in (0, first["view"]["magic"]), "a new view draws a new magic")
    expect([b["name"] for b in boxes(rebuilt)] == [b["name"] for b in boxes(first)],
           "the new view has one box per node again, none missing for a stale chunk")
    expect(all(height(b) == 15 for b in boxes(rebuilt)), "the new diagram starts at the reference scale")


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
             ("shown", "created", "linked", "grouped", "deleted", "undone", "redone", "ungrouped")}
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
    expect(unloaded == {"gdi": "0", "user": "0", "host": "0", "windows": "0", "records": "0"},
           "nothing left at unload: %r" % unloaded)
    expect("assert1" not in log, "no internal error reported")
    expect("exit code 0" in log, "the session ended with its code")
