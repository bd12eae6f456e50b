/*
 * Reads the four keys through one replaceable function pointer, shared by all callers.
 */
#include "interaction/KeyState.h"

namespace quillo {
namespace {

KeyStateSource keyStateSource = &KeyState::Live;

}  // namespace

KeyState KeyState::Read() { return keyStateSource(); }

KeyState KeyState::Live() {
    // The mask drops the low bit, which may report an earlier press already released.
    auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    return KeyState{held(VK_MENU), held(VK_CONTROL), held(VK_SHIFT), held(VK_SPACE)};
}

KeyStateSource SetKeyStateSource(KeyStateSource source) {
    const KeyStateSource replaced = keyStateSource;
    keyStateSource = source ? source : &KeyState::Live;
    return replaced;
}

}  // namespace quillo
