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

    // The keys from the installed source: the system's keys now unless another is installed.
    static KeyState Read();
    // The keys as the system has them now (held while the answer's high bit is set).
    static KeyState Live();
};

// Where KeyState::Read takes the keys from. The module keeps the live keys; a test
// installs its own, so that the keys it holds are seen by this code alone and no key goes
// down for the rest of the system. Null restores the live keys; the source replaced is
// returned.
using KeyStateSource = KeyState (*)();
KeyStateSource SetKeyStateSource(KeyStateSource source);

}  // namespace quillo
