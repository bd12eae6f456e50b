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
