"""Checks of the selection, filter, node and group command scripts (selection_*.script,
group_commands.script), run by the automation's script runner."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "automation", "e2e"))
from check_scripts import FILTERS, expect, load  # noqa: E402
from quillo_ids import IDM_FILTER_CAMERAS, IDM_FILTER_LIGHTS, IDM_SYNC_SELECTION  # noqa: E402

WARNING = "Due to MAX SDK limitations \"Node properties\" can only be executed\nwhen the AutoSync is on"


def nodes(dump):
    return {n["name"]: n for n in dump["scene"]["nodes"]}


def filters_pressed(dump):
    return [f for f in FILTERS if f in dump["toolbar"]["pressed"]]


def items(menu):
    return [(i["text"], i["grayed"]) for i in menu if not i["separator"]]


def expect_pop_up(dump, word, grayed_select):
    menus = dump["menus"]
    expect(len(menus) == 1, "one pop-up menu opened: %r" % menus)
    expect(items(menus[0]) == [("All", False), ("None", False), ("Only " + word, False), ("Except " + word, False),
                               ("Select " + word, grayed_select)],
           "the pop-up's items for %s: %r" % (word, items(menus[0])))
    expect([i["separator"] for i in menus[0]] == [False, False, True, False, False, True, False],
           "separators after None and Except")


def check_selection_filter(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    kept = load(out, "only-without-pop-up.json")
    expect(kept["view"]["filterMask"] == 0xFFFF and filters_pressed(kept) == FILTERS,
           "Only without a pop-up leaves the filter: %r" % kept["view"]["filterMask"])

    only = load(out, "only-cameras.json")
    expect_pop_up(only, "Cameras", False)
    expect(only["view"]["filterMask"] == 8, "Only Cameras: %r" % only["view"]["filterMask"])
    expect(filters_pressed(only) == [IDM_FILTER_CAMERAS], "only the Cameras button pressed: %r" % filters_pressed(only))
    expect(only["view"]["selection"] == [], "the filter selects nothing")

    other = load(out, "except-cameras.json")
    expect(other["view"]["filterMask"] == 0xFFF7, "Except Cameras: %r" % other["view"]["filterMask"])
    expect(filters_pressed(other) == [f for f in FILTERS if f != IDM_FILTER_CAMERAS], "all but Cameras pressed")

    hidden = load(out, "lights-hidden.json")
    expect(hidden["view"]["filterMask"] == 0xFFFB, "the Lights button hides lights")
    expect(hidden["menus"] == [], "a click opens no pop-up")

    lights = load(out, "only-lights.json")
    expect_pop_up(lights, "Lights", True)
    expect(lights["view"]["filterMask"] == 4 and filters_pressed(lights) == [IDM_FILTER_LIGHTS],
           "Only Lights: %r %r" % (lights["view"]["filterMask"], filters_pressed(lights)))

    selected = load(out, "selected-lights.json")
    expect_pop_up(selected, "Lights", False)
    expect(selected["view"]["selection"] == ["Light02", "Light01"], "Select Lights: %r" % selected["view"]["selection"])
    expect(selected["view"]["filterMask"] == 4, "selecting leaves the filter")

    none = load(out, "none.json")
    expect(none["view"]["filterMask"] == 0 and filters_pressed(none) == [], "None hides every category")
    expect(none["view"]["selection"] == ["Light02", "Light01"], "hidden boxes stay selected")
    shown = load(out, "all.json")
    expect(shown["view"]["filterMask"] == 0xFFFF and filters_pressed(shown) == FILTERS, "All shows every category")

    # The category of a pop-up opened in a closed view is not the next view's.
    fresh = load(out, "only-in-a-new-view.json")
    expect(fresh["view"]["filterMask"] == 0xFFFF and filters_pressed(fresh) == FILTERS,
           "Only in a new view without a pop-up of its own: %r" % fresh["view"]["filterMask"])


def check_selection_commands(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    synced = load(out, "synced.json")
    expect(synced["view"]["autoSync"] is True and IDM_SYNC_SELECTION in synced["toolbar"]["pressed"], "AutoSync on")
    expect(synced["view"]["selection"] == ["Sphere01", "Light01"], "the host's selection kept: %r"
           % synced["view"]["selection"])
    expect(synced["scene"]["selection"] == ["Sphere01", "Light01"], "the host keeps its selection")

    every = load(out, "all.json")
    expect(every["view"]["selection"] == ["Sphere01", "Light01", "Point01", "Camera01", "Box01"],
           "Select All adds the rest from the last box: %r" % every["view"]["selection"])
    expect(every["scene"]["selection"] == ["Box01", "Sphere01", "Light01", "Camera01", "Point01"],
           "AutoSync passes the selection on: %r" % every["scene"]["selection"])

    none = load(out, "none.json")
    expect(none["view"]["autoSync"] is False and none["view"]["selection"] == [], "None empties the diagram")
    expect(len(none["scene"]["selection"]) == 5, "without AutoSync the host keeps its selection")

    hidden = load(out, "hidden.json")
    expect(hidden["view"]["selection"] == ["Sphere01", "Box01"], "By Type: geometry")
    expect(hidden["scene"]["undo"][-2:] == ["QV Hide", "QV Hide"] and hidden["scene"]["undo"][-3:-2] != ["QV Hide"],
           "one entry per hidden node: %r" % hidden["scene"]["undo"])
    expect(nodes(hidden)["Sphere01"]["hidden"] and nodes(hidden)["Box01"]["hidden"]
           and not nodes(hidden)["Light01"]["hidden"], "the two geometry nodes are hidden")

    detached = load(out, "detached.json")
    expect(not nodes(detached)["Box01"]["hidden"], "undone")
    expect(detached["scene"]["undo"][-1] == "QV Unlink" and detached["scene"]["undo"][-2] != "QV Unlink",
           "one entry for the detach: %r" % detached["scene"]["undo"])
    expect(nodes(detached)["Sphere01"]["parent"] == "Scene Root", "Sphere01 detached")

    outer = load(out, "outer.json")
    expect(outer["scene"]["undo"][-1] == "Outer" and outer["scene"]["undo"][:-1] == detached["scene"]["undo"],
           "the freeze joined the script's hold: %r" % outer["scene"]["undo"])
    before, after = detached["scene"]["holdCalls"], outer["scene"]["holdCalls"]
    expect(after["accept"] - before["accept"] == 1 and after["begin"] - before["begin"] == 1,
           "only the script began and accepted a hold: %r %r" % (before, after))
    expect(nodes(outer)["Sphere01"]["frozen"] and nodes(outer)["Box01"]["frozen"], "frozen")

    warned = load(out, "warned.json")
    expect(warned["messages"] == [WARNING], "the properties warning: %r" % warned["messages"])
    properties = load(out, "properties.json")
    expect(properties["view"]["autoSync"] is True, "AutoSync on again")
    expect(properties["messages"] == ["Node Properties"], "the host's node properties: %r" % properties["messages"])


def check_group_commands(out, result):
    expect(result.returncode == 0, "exit code %d\n%s" % (result.returncode, result.stderr))
    grouped = load(out, "grouped.json")
    expect(grouped["messages"] == ["Group"], "the host asked for the group's name: %r" % grouped["messages"])
    scene = nodes(grouped)
    expect("Group01" in scene and scene["Group01"]["groupHead"], "the group head: %r" % sorted(scene))
    expect(scene["Group01"]["children"] == ["Camera01", "Box01"],
           "the selected nodes in selection order: %r" % scene["Group01"]["children"])
    expect(scene["Box01"]["children"] == ["Sphere01", "Light01"], "Box01 keeps its children")
    expect(all(scene[n]["groupMember"] for n in ["Camera01", "Box01", "Sphere01", "Light01"]), "members")
    expect(grouped["scene"]["undo"][-1] == "Group" and grouped["scene"]["selection"] == ["Group01"],
           "the host's own entry and selection")

    opened = load(out, "opened.json")
    expect(nodes(opened)["Group01"]["openGroup"], "opened through its members")

    ungrouped = load(out, "ungrouped.json")
    scene = nodes(ungrouped)
    expect("Group01" not in scene, "ungrouped through its members")
    expect(scene["Camera01"]["parent"] == "Scene Root" and scene["Box01"]["parent"] == "Scene Root", "back at the root")
    expect(not any(scene[n]["groupMember"] for n in scene), "no members left")
    expect(ungrouped["scene"]["undo"][-1] == "Ungroup", "the host's entry: %r" % ungrouped["scene"]["undo"])
