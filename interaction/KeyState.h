// The four keys the mouse tools ask about, read once per message of the client window so
// that every decision taken for one message sees the same keys.
#pragma once

#include <windows.h>

namespace quillo {

struct KeyState {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool space = false;

    // The keys as the system has them now (held while the answer's high bit is set).
    static KeyState Read() {
        auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
        return KeyState{held(VK_MENU), held(VK_CONTROL), held(VK_SHIFT), held(VK_SPACE)};
    }
};

}  // namespace quillo
