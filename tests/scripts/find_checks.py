"""Checks of the find bar's and the keyboard walk's script (tests/scripts/find_walk.script),
run by the automation's script runner (tests/automation/e2e/check_scripts.py --checks this-file)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "automation", "e2e"))
from check_scripts import expect, load  # noqa: E402


def view(out, name):
    return load(out, name)["view"]


def check_find_walk(out, result):
    expect(result.returncode == 0, "exit code %d" % result.returncode)
    typed = view(out, "typed.json")
    find = typed.get("find")
    expect(find is not None, "the find bar is open after Ctrl+F: %r" % find)
    # Matches in the diagram's order: Box01's children first, then Camera01's.
    expect(find == {"text": "КУБ", "matches": 3, "current": "Куб1", "folded": 0},
           "typing finds every case of the text, the first one current: %r" % find)
    expect(typed["focus"] == "Куб1", "the current match has the focus: %r" % typed["focus"])
    nxt = view(out, "next.json")
    expect(nxt["find"]["current"] == "куб2" and nxt["focus"] == "куб2", "F3 goes to the next match: %r" % nxt["find"])
    wrapped = view(out, "wrapped.json")
    expect(wrapped["find"]["current"] == "Куб1", "two more F3 go round the end: %r" % wrapped["find"])
    closed = view(out, "closed.json")
    expect(closed.get("find") is None, "Escape closes the bar: %r" % closed.get("find"))
    expect(closed["focus"] == "Куб1", "closing the bar leaves the focus: %r" % closed["focus"])
    expect(view(out, "up.json")["focus"] == "Box01", "Up goes to the parent")
    expect(view(out, "right.json")["focus"] == "Camera01", "Right goes to the next sibling")
    expect(view(out, "down.json")["focus"] == "Кубик", "Down goes to the first child")
    entered = view(out, "entered.json")
    expect(entered["selection"] == ["Кубик"], "Enter selects the focused box: %r" % entered["selection"])
    spaces = view(out, "spaces.json")
    expect(spaces["find"]["text"] == "g  b" and spaces["find"]["matches"] == 0,
           "the blanks are typed as they stand: %r" % spaces["find"])
