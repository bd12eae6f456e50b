// Synthesised user input for script runs.
#include "InputDriver.h"

#include "MessagePump.h"
#include "ScriptError.h"
#include "ScriptedApplication.h"

#include <algorithm>

namespace scenehost {
namespace automation {

namespace {

// An unassigned virtual key, tapped while Alt is down so that letting go of Alt does not
// open the window's menu bar (which a lone Alt press and release would).
constexpr BYTE kMaskKey = 0xE8;

struct ButtonMessages {
    UINT down, up, doubleClick;
    WPARAM flag;
};

// Rows stand in the order of MouseButton's values (Left 0, Right 1, Middle 2), because MessagesOf,
// KeyFlags and LetGoEverything index the table by the number that also indexes buttons_.
const ButtonMessages kButtonMessages[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON},
};

const ButtonMessages& MessagesOf(MouseButton button) {
    return kButtonMessages[static_cast<int>(button)];
}

// The casts keep negative coordinates, as in a drag that leaves the window: (-5, 10) packs as
// 0xFFFB in the low word and 0x000A in the high one, which read as signed words give -5 and 10
// again.
LPARAM PointParam(POINT point) {
    return MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y));
}

// The thread's key state as GetKeyState reads it, for a key and its left-hand variant.
void SetThreadKeyState(unsigned key, bool down) {
    BYTE state[256];
    if (!GetKeyboardState(state))
        return;
    // Bit 0x80 means down and bit 0x01 is the toggle, which is kept: a state of 0x01 becomes 0x81
    // when pressed and 0x01 again when released.
    auto apply = [&](unsigned k) { state[k] = static_cast<BYTE>((state[k] & 1) | (down ? 0x80 : 0)); };
    apply(key);
    if (key == VK_CONTROL)
        apply(VK_LCONTROL);
    else if (key == VK_MENU)
        apply(VK_LMENU);
    else if (key == VK_SHIFT)
        apply(VK_LSHIFT);
    SetKeyboardState(state);
}

void SendKeyEvent(BYTE key, bool down) {
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)), down ? 0 : KEYEVENTF_KEYUP, 0);
}

}  // namespace

std::optional<MouseButton> MouseButtonFromName(const std::string& name) {
    if (name == "left")
        return MouseButton::Left;
    if (name == "right")
        return MouseButton::Right;
    if (name == "middle")
        return MouseButton::Middle;
    return std::nullopt;
}

const char* MouseButtonName(MouseButton button) {
    static const char* const names[] = {"left", "right", "middle"};
    return names[static_cast<int>(button)];
}

// Callers update buttons_ first, so a press carries its own button's flag and a release no longer
// does. Left down with Ctrl held gives MK_LBUTTON | MK_CONTROL, 0x0001 | 0x0008 = 0x0009.
WPARAM InputDriver::KeyFlags() const {
    WPARAM flags = 0;
    for (int b = 0; b < 3; ++b) {
        if (buttons_[b])
            flags |= kButtonMessages[b].flag;
    }
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= MK_SHIFT;
    return flags;
}

void InputDriver::PointerTo(HWND target, POINT point, UINT mouseMessage) {
    POINT screen = point;
    ClientToScreen(target, &screen);
    POINT cursor;
    if (GetCursorPos(&cursor) && (cursor.x != screen.x || cursor.y != screen.y)) {
        SetCursorPos(screen.x, screen.y);
        // The system reports the pointer's move itself; the script's own move message,
        // with the script's button state, stands for it.
        MSG stale;
        while (PeekMessageA(&stale, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        }
    }
    // While nobody has the capture, the window under the pointer is asked for its cursor
    // before each move or press.
    if (!GetCapture())
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, mouseMessage));
}

void InputDriver::SendMouse(HWND target, UINT message, POINT point, WPARAM extraFlags) {
    // Releases and the double-click message skip PointerTo: their callers have already brought the
    // pointer to the point or, in LetGoEverything, take the point from the cursor itself.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
        message == WM_MBUTTONDOWN)
        PointerTo(target, point, message);
    SendMessageA(target, message, KeyFlags() | extraFlags, PointParam(point));
    PumpUntilIdle(app_);
}

void InputDriver::Move(HWND target, POINT point) {
    SendMouse(target, WM_MOUSEMOVE, point);
    pointerWindow_ = target;
    pointer_ = point;
}

// Leaves out a move to where the script last moved. The starting values (no window, -32768) match
// no real target, so a script's first press moves the pointer first.
void InputDriver::MoveIfElsewhere(HWND target, POINT point) {
    if (target != pointerWindow_ || point.x != pointer_.x || point.y != pointer_.y)
        Move(target, point);
}

void InputDriver::Press(HWND target, MouseButton button, POINT point) {
    if (IsButtonDown(button))
        throw ScriptError(std::string("the ") + MouseButtonName(button) + " button is already down");
    MoveIfElsewhere(target, point);
    // Set before the message goes out, because KeyFlags reads buttons_ and a button-down message
    // includes its own MK_ flag.
    buttons_[static_cast<int>(button)] = true;
    SendMouse(target, MessagesOf(button).down, point);
}

void InputDriver::Release(HWND target, MouseButton button, POINT point) {
    if (!IsButtonDown(button))
        throw ScriptError(std::string("the ") + MouseButtonName(button) + " button is not down");
    MoveIfElsewhere(target, point);
    buttons_[static_cast<int>(button)] = false;
    SendMouse(target, MessagesOf(button).up, point);
}

void InputDriver::Click(HWND target, MouseButton button, POINT point) {
    Press(target, button, point);
    Release(target, button, point);
}

// The window sees down, up, second down (or double click), up. The second press sets buttons_
// directly, since Press would send only the ordinary down message.
void InputDriver::DoubleClick(HWND target, POINT point) {
    Click(target, MouseButton::Left, point);
    // Windows whose class asks for double clicks get WM_LBUTTONDBLCLK for the second
    // press; others see a second ordinary press.
    const bool wantsDoubleClicks = (GetClassLongPtrA(target, GCL_STYLE) & CS_DBLCLKS) != 0;
    buttons_[static_cast<int>(MouseButton::Left)] = true;
    SendMouse(target, wantsDoubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, point);
    buttons_[static_cast<int>(MouseButton::Left)] = false;
    SendMouse(target, WM_LBUTTONUP, point);
}

void InputDriver::Drag(HWND target, POINT from, POINT to, int steps) {
    if (steps < 1)
        throw ScriptError("drag needs at least one step");
    Press(target, MouseButton::Left, from);
    for (int i = 1; i <= steps; ++i) {
        // MulDiv rounds to the nearest pixel: x from 10 to 21 in 4 steps gives 13, 16, 18, 21. The
        // last step is exactly the end point, so Release sends no further move.
        const POINT p = {from.x + MulDiv(to.x - from.x, i, steps), from.y + MulDiv(to.y - from.y, i, steps)};
        Move(target, p);
    }
    Release(target, MouseButton::Left, to);
}

void InputDriver::Wheel(HWND receiver, HWND pointerWindow, POINT point, int delta) {
    MoveIfElsewhere(pointerWindow, point);
    POINT screen = point;
    ClientToScreen(pointerWindow, &screen);
    // The high word holds the signed delta, so -120 travels as 0xFF88; the low word holds the key
    // flags. Unlike the other mouse messages, this one carries screen coordinates, hence the
    // conversion above.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(static_cast<short>(delta)));
    SendMessageA(receiver, WM_MOUSEWHEEL, wParam, PointParam(screen));
    PumpUntilIdle(app_);
}

bool InputDriver::IsHeld(unsigned key) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

void InputDriver::PressKeyRaw(unsigned key) {
    SendKeyEvent(static_cast<BYTE>(key), true);
    PumpUntilIdle(app_);
    // Set after the pump, because key messages taken from the queue change the thread's key state
    // too; this has the last word, whether or not the event reached this thread.
    SetThreadKeyState(key, true);
}

void InputDriver::ReleaseKeyRaw(unsigned key) {
    if (key == VK_MENU) {
        SendKeyEvent(kMaskKey, true);
        SendKeyEvent(kMaskKey, false);
    }
    SendKeyEvent(static_cast<BYTE>(key), false);
    PumpUntilIdle(app_);
    SetThreadKeyState(key, false);
}

void InputDriver::HoldKey(unsigned key) {
    if (IsHeld(key))
        throw ScriptError("the key is already down");
    PressKeyRaw(key);
    heldKeys_.push_back(key);
}

void InputDriver::LetGoKey(unsigned key) {
    if (!IsHeld(key))
        throw ScriptError("the key is not down");
    heldKeys_.erase(std::find(heldKeys_.begin(), heldKeys_.end(), key));
    ReleaseKeyRaw(key);
}

// Modifiers the script already holds are left alone: with Ctrl held by HoldKey, ctrl+V presses no
// Ctrl, and Ctrl is still down afterwards.
void InputDriver::PressChord(HWND receiver, const KeyChord& chord) {
    std::vector<unsigned> pressed;
    auto holdModifier = [&](bool wanted, unsigned key) {
        if (wanted && !IsHeld(key)) {
            PressKeyRaw(key);
            pressed.push_back(key);
        }
    };
    holdModifier(chord.ctrl, VK_CONTROL);
    holdModifier(chord.shift, VK_SHIFT);
    holdModifier(chord.alt, VK_MENU);

    // Read from the key state rather than the chord, so an Alt held by the script also makes this
    // a system key press.
    const bool alt = GetKeyState(VK_MENU) < 0;
    const UINT scan = MapVirtualKeyA(chord.key, MAPVK_VK_TO_VSC);
    // The repeat count 1 sits in the low word, the scan code from bit 16, and bit 29 says that Alt
    // is down. The release adds bits 30 and 31 (was down, going up): scan code 0x2F without Alt
    // gives 0x002F0001 and 0xC02F0001.
    const LPARAM down = static_cast<LPARAM>(1 | (scan << 16) | (alt ? 1u << 29 : 0u));
    const LPARAM up = down | static_cast<LPARAM>(3u << 30);
    SetThreadKeyState(chord.key, true);
    // As the host's loop takes a key: its accelerators first, then the window.
    MSG press{receiver, static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), chord.key, down, 0, {0, 0}};
    if (!app_.TranslateHostMessage(&press))
        SendMessageA(receiver, press.message, press.wParam, press.lParam);
    PumpUntilIdle(app_);
    SetThreadKeyState(chord.key, false);
    SendMessageA(receiver, alt ? WM_SYSKEYUP : WM_KEYUP, chord.key, up);
    PumpUntilIdle(app_);

    // Released in reverse, Alt, Shift, Ctrl, so the modifiers stay nested around the key.
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        ReleaseKeyRaw(*it);
}

void InputDriver::TypeText(HWND receiver, const std::string& text) {
    if (text.empty())
        return;
    // The first call only measures; a failed conversion gives 0 and nothing is typed. The count is
    // in UTF-16 units, so the two bytes of "é" make one message.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    for (const wchar_t unit : wide) {
        // Sent wide: a queue read by the ...A calls would narrow it through the code page.
        SendMessageW(receiver, WM_CHAR, static_cast<WPARAM>(unit), 1);
        PumpUntilIdle(app_);
    }
}

// Buttons go first, while held keys still count in KeyFlags. A button is marked up even when the
// target window is gone, so the driver's own state ends clear in either case.
void InputDriver::LetGoEverything(HWND target) {
    for (int b = 0; b < 3; ++b) {
        if (!buttons_[b])
            continue;
        buttons_[b] = false;
        if (target && IsWindow(target)) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(target, &p);
            SendMouse(target, kButtonMessages[b].up, p);
        }
    }
    while (!heldKeys_.empty()) {
        const unsigned key = heldKeys_.back();
        heldKeys_.pop_back();
        ReleaseKeyRaw(key);
    }
}

}  // namespace automation
}  // namespace scenehost
