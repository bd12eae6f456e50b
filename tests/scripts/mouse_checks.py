"""Checks of the mouse tool script (mouse_tools.script), run by the automation's script
runner."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "automation", "e2e"))
sys.path.insert(0, HERE)
from check_scripts import expect, load  # noqa: E402
from view_checks import read_png  # noqa: E402


def boxes(dump):
    return {b["name"]: b for b in dump["view"]["allNodes"]}


def parents(dump):
    return {n["name"]: n["parent"] for n in dump["scene"]["nodes"]}


def height(dump):
    b = boxes(dump)["Box01"]
    return b["bottom"] - b["top"]


def expect_nothing_left(out, kind):
    left = read_png(os.path.join(out, kind + ".png"))
    fresh = read_png(os.path.join(out, kind + "-repainted.png"))
    differ = [(x, y) for y, (a, b) in enumerate(zip(left, fresh)) for x in range(len(a)) if a[x] != b[x]]
    expect(not differ, "%s: pixels left on the window after the drag, first at %r of %d" %
           (kind, differ[:1], len(differ)))


def contains(box, x, y):
    return box["left"] - 2 <= x <= box["right"] + 2 and box["top"] - 2 <= y <= box["bottom"] + 2


def check_mouse_tools(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    shown = load(out, "shown.json")
    placed = boxes(shown)
    # The points the script presses on lie in the boxes it means.
    for name, (x, y) in {"Box01": (55, 82), "Camera01": (149, 82), "Point01": (216, 82),
                         "Teapot01": (216, 157)}.items():
        expect(contains(placed[name], x, y), "%s lies under (%d, %d): %r" % (name, x, y, placed[name]))

    linked = load(out, "linked.json")
    expect(contains(boxes(linked)["Camera01"], 216, 232), "Camera01 lies under (216, 232) once linked")
    for kind in ("band", "window", "move", "refused", "link", "dropped", "ctrl-band", "pan"):
        expect_nothing_left(out, kind)

    band = load(out, "band.json")
    expect(band["view"]["selection"] == ["Light01", "Sphere01"],
           "the crossing band drawn up and left selects what it touches: %r" % band["view"]["selection"])
    window = load(out, "window.json")
    expect(window["view"]["crossingSelect"] is False and window["view"]["selection"] == ["Sphere01"],
           "the window band selects what it holds: %r" % window["view"]["selection"])

    moved = boxes(load(out, "moved.json"))
    for name in ("Box01", "Sphere01", "Light01"):
        expect(moved[name]["left"] - placed[name]["left"] == 7 and moved[name]["top"] - placed[name]["top"] == -3,
               "%s moved by (7, -3) with its parent: %r" % (name, moved[name]))
    expect(moved["Camera01"]["left"] == placed["Camera01"]["left"], "Camera01 stays")
    made = shown["scene"]["undo"]
    expect(load(out, "moved.json")["scene"]["undo"] == made, "moving makes no undo entry")

    refused = load(out, "refused.json")
    expect(refused["scene"]["undo"] == made and parents(refused)["Point01"] == "Scene Root",
           "a drop on its own child links nothing and makes no entry: %r" % refused["scene"]["undo"])
    expect(linked["scene"]["undo"] == made + ["QV Link"], "one entry for the link: %r" % linked["scene"]["undo"])
    expect(parents(linked)["Camera01"] == "Teapot01", "Camera01 below Teapot01")
    dropped = load(out, "dropped.json")
    expect(dropped["scene"]["undo"] == linked["scene"]["undo"] and parents(dropped) == parents(linked),
           "a drop on empty space links nothing")
    expect(load(out, "ctrl-band.json")["view"]["selection"] == ["Camera01"],
           "a band with Ctrl over nothing keeps the selection")

    before, panned = boxes(linked), boxes(load(out, "panned.json"))
    expect(panned["Box01"]["left"] - before["Box01"]["left"] == -30,
           "Space turns the band into a pan until the release: %r" % panned["Box01"])
    expect(load(out, "panned.json")["view"]["selection"] == ["Camera01"], "and its release selects nothing")
    middle = boxes(load(out, "middle.json"))
    expect(middle["Box01"]["left"] - panned["Box01"]["left"] == 10 and
           middle["Box01"]["top"] - panned["Box01"]["top"] == 5, "the middle button pans")

    zoomed, unzoomed = load(out, "zoomed.json"), load(out, "unzoomed.json")
    expect(abs(height(zoomed) / height(shown) - 1.02 ** 10) < 1e-3,
           "10 pixels up zoom by 1.02^10: %r" % height(zoomed))
    expect(abs(height(unzoomed) - height(shown)) < 1e-3, "10 down give the scale back: %r" % height(unzoomed))
    right = load(out, "zoom-right-click.json")
    expect(right["view"]["toolMode"] == 1 and right["menus"] == [],
           "a right click on empty space in Zoom returns to Select and opens no menu")
    expect(boxes(load(out, "wheel9.json")) == boxes(right), "a wheel delta of 9 does nothing")
    expect(abs(height(load(out, "wheel-120.json")) / height(right) - 1.02 ** -12) < 1e-3,
           "a delta of -120 zooms out by 1.02^12")
