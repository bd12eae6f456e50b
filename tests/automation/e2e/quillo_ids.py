"""The plug-in's published numbers by their names, read from resources/QuilloIds.h, for the
checks of what a script's dumps report (toolbar buttons, menu checks, colour modes):
`from quillo_ids import IDM_SELECT`."""
import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources", "QuilloIds.h")


def _read(path):
    ids = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = re.match(r"#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\s*$", line)
            if match:
                ids[match.group(1)] = int(match.group(2), 0)
    return ids


globals().update(_read(_HEADER))
