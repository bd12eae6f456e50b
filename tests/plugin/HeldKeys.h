// Keys held for the plug-in's code alone: the fixture installs a key-state source that
// KeyState::Read asks instead of the system, so a test holds Ctrl, Alt, Shift or Space
// without pressing anything for real. No other process sharing the wineserver sees them,
// and the tests need no input of their own.
#pragma once

#include "interaction/KeyState.h"

namespace quillo::test {

class TestKeys {
public:
    static KeyState& Held() {
        static KeyState held;
        return held;
    }
    static KeyState Read() { return Held(); }

    // Installed for one scope; every key is let go at its end.
    class Installed {
    public:
        Installed() : replaced_(SetKeyStateSource(&TestKeys::Read)) { Held() = KeyState{}; }
        ~Installed() {
            Held() = KeyState{};
            SetKeyStateSource(replaced_);
        }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        KeyStateSource replaced_;
    };

    // The flag of a virtual key (VK_MENU, VK_CONTROL, VK_SHIFT, VK_SPACE); null for others.
    static bool* Flag(BYTE key) {
        KeyState& held = Held();
        switch (key) {
        case VK_MENU: return &held.alt;
        case VK_CONTROL: return &held.ctrl;
        case VK_SHIFT: return &held.shift;
        case VK_SPACE: return &held.space;
        default: return nullptr;
        }
    }
};

// Holds a key down for one scope (key 0: none), as the plug-in reads the keys.
class HeldKey {
public:
    explicit HeldKey(BYTE key) : flag_(TestKeys::Flag(key)) {
        if (flag_) *flag_ = true;
    }
    ~HeldKey() { Release(); }
    void Release() {
        if (flag_) *flag_ = false;
        flag_ = nullptr;
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    bool* flag_;
};

}  // namespace quillo::test
