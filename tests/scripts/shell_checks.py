"""Checks of the shell's command script (shell_commands.script), run by the automation's
script runner."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "automation", "e2e"))
from check_scripts import FILTERS, expect, load, png_size  # noqa: E402
from quillo_ids import (IDM_AUTO_ARRANGE, IDM_COLOUR_MATERIAL, IDM_COLOUR_OBJECT, IDM_COLOUR_STANDARD,  # noqa: E402
                        IDM_DOUBLE_BUFFER, IDM_KEEP_FOLDS, IDM_LINK, IDM_MATERIAL_NAMES, IDM_MOVE, IDM_PAN, IDM_REGION_MODE,
                        IDM_SELECT, IDM_ZOOM)

HIDDEN_TEXT = "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel"


def checked(dump, published=True):
    """Every checked item of the frame's menu bar, by its id: of the published ones (below
    41000), or of all."""
    found, stack = set(), list(dump["frameMenu"])
    while stack:
        item = stack.pop()
        if item["checked"] and (not published or item["id"] < 41000):
            found.add(item["id"])
        stack.extend(item.get("items") or [])
    return found


def arrange_codes(dump):
    v = dump["view"]
    return [v["createArrange"], v["deleteArrange"], v["linkArrange"], v["groupArrange"], v["alwaysMoveChildren"]]


def check_shell_commands(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    start = load(out, "start.json")
    expect(checked(start) == {IDM_COLOUR_OBJECT, IDM_AUTO_ARRANGE, IDM_DOUBLE_BUFFER}, "Object Color, Auto Arrange, Double Buffer: %r" % checked(start))
    expect(checked(start, False) - checked(start) == {IDM_KEEP_FOLDS},
           "and Keep Folds, on by default: %r" % checked(start, False))
    toggled = load(out, "toggled.json")
    expect(checked(toggled) == {IDM_COLOUR_MATERIAL, IDM_MATERIAL_NAMES}, "Material Color and Material Names: %r" % checked(toggled))
    v = toggled["view"]
    expect(v["colourMode"] == IDM_COLOUR_MATERIAL and not v["autoArrange"] and not v["doubleBuffer"] and v["showMaterialNames"],
           "the view's switches follow the menu")
    back = load(out, "toggled-back.json")
    expect(checked(back) == {IDM_COLOUR_STANDARD, IDM_AUTO_ARRANGE}, "Standard and Auto Arrange again: %r" % checked(back))

    arranged = load(out, "arranged.json")
    boxes = arranged["view"]["allNodes"][1:]
    w, h = arranged["client"]["width"], arranged["client"]["height"]
    expect(all(b["left"] >= -1 and b["right"] <= w + 1 and b["top"] >= -1 and b["bottom"] <= h + 1 for b in boxes),
           "A arranges the diagram and fits it to the window")
    expect(not load(out, "hidden.json")["view"]["visible"], "Ctrl+V hides the view")
    expect(load(out, "shown.json")["view"]["visible"], "and shows it again")

    tools = load(out, "tools.json")
    expect(tools["view"]["toolMode"] == 4 and IDM_MOVE in tools["toolbar"]["pressed"], "the Move tool")
    expect(not tools["view"]["crossingSelect"] and IDM_REGION_MODE in tools["toolbar"]["pressed"], "window selection")
    nav = load(out, "navigation.json")
    expect(nav["view"]["toolMode"] == 2 and nav["view"]["lastEditTool"] == 4 and nav["view"]["navigationTool"],
           "Pan after Zoom, returning to Move")
    expect([t for t in (IDM_SELECT, IDM_PAN, IDM_ZOOM, IDM_MOVE, IDM_LINK) if t in nav["toolbar"]["pressed"]] == [IDM_PAN],
           "exactly the current tool's button pressed: %r" % nav["toolbar"]["pressed"])

    expect(arrange_codes(load(out, "cancelled.json")) == [1, 0, 2, 2, False], "Cancel writes nothing")
    expect(arrange_codes(load(out, "applied.json")) == [1, 0, 3, 2, False], "Apply writes Tree")
    expect(arrange_codes(load(out, "navigation-ok.json")) == [1, 0, 3, 2, True],
           "OK writes the Navigation page's flag and the arrange codes unchanged")

    texts = load(out, "boxes.json")["messages"]
    expect(len(texts) == 3, "About, the missing help file and Test OK: %r" % texts)
    expect("About Quillo View" in texts[0], "the About box: %r" % texts[0])
    expect("help file was not found" in texts[1], "Contents without its file: %r" % texts[1])
    expect(texts[2] == "Test OK", "the Test command's box: %r" % texts[2])
    width, height = png_size(os.path.join(out, "frame.png"))
    expect(width > w and height > h, "a snapshot of the whole frame")

    closed = load(out, "closed.json")
    expect(not closed["view"]["visible"] and closed["messages"] == [HIDDEN_TEXT],
           "the close box hides the view and says so: %r" % closed["messages"])
    reshown = load(out, "reshown.json")
    expect(reshown["view"]["visible"] and reshown["view"]["magic"] == start["view"]["magic"],
           "Show brings back the same view")
    expect([b["name"] for b in reshown["view"]["allNodes"]] == [b["name"] for b in start["view"]["allNodes"]],
           "with the same diagram")
    expect([f for f in FILTERS if f in reshown["toolbar"]["pressed"]] == FILTERS, "filters as they were")
