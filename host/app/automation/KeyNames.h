// Key names of scripts: the modifiers of keydown/keyup and the chords of `key`
// ("A", "ctrl+V", "shift+F5", "Delete").
#pragma once

#include <optional>
#include <string>

namespace scenehost {
namespace automation {

// ctrl, alt, shift, space → VK_CONTROL, VK_MENU, VK_SHIFT, VK_SPACE.
std::optional<unsigned> HeldKeyFromName(const std::string& name);

struct KeyChord {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    unsigned key = 0;  // virtual-key code
};

// Modifiers joined by '+', then one key: a letter or digit, F1-F24, or a name such as
// Space, Return, Escape, Tab, Delete, Insert, Home, End, PageUp, PageDown, Left, Right,
// Up, Down, Backspace. Names are matched without regard to case.
std::optional<KeyChord> ParseKeyChord(const std::string& text);

}  // namespace automation
}  // namespace scenehost
