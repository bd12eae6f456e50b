// Registered accelerator tables and their translation.
#include "plugins/AcceleratorRegistry.h"

#include <algorithm>

namespace scenehost {

namespace {

// Keeps pairs of window and accelerator table and offers a keyboard message to them in
// registration order until one turns it into a command. Messages other than the four key and
// character ones are turned away before the list is touched. Registering needs both handles, and a
// pair already present moves to the end.
bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR;
}

// The entry of a destroyed window stays listed until unregistered and is passed over here.
bool Concerns(HWND window, const MSG& msg) {
    if (!IsWindow(window)) return false;
    return msg.hwnd == window || IsChild(window, msg.hwnd) || GetActiveWindow() == window;
}

}  // namespace

void AcceleratorRegistry::Register(HWND window, HACCEL table) {
    if (!window || !table) return;
    Unregister(window, table);
    entries_.push_back({window, table});
}

void AcceleratorRegistry::Unregister(HWND window, HACCEL table) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.window == window && e.table == table; }),
                   entries_.end());
}

bool AcceleratorRegistry::Translate(MSG* msg) const {
    if (!IsKeyMessage(msg->message)) return false;
    // A copy: the command the translation sends may register or drop a table.
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries)
        if (Concerns(e.window, *msg) && TranslateAcceleratorA(e.window, e.table, msg)) return true;
    return false;
}

}  // namespace scenehost
