// The accelerator tables that plug-ins register for their windows, translated by the
// host's message loop while their window is active or has the message.
#pragma once

#include <windows.h>
#include <vector>

namespace scenehost {

class AcceleratorRegistry {
public:
    void Register(HWND window, HACCEL table);
    void Unregister(HWND window, HACCEL table);
    // Translates msg with the table of the first registration whose window is active or
    // is (or contains) the message's window; true when it became a command.
    bool Translate(MSG* msg) const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        HWND window;
        HACCEL table;
    };
    std::vector<Entry> entries_;
};

}  // namespace scenehost
