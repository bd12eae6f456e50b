// Delivers a script's mouse and keyboard input the way a user's input arrives: mouse
// messages with their key flags, the pointer moved there first, each message handled
// (and the queue drained) before the next; held keys pressed for real (keybd_event, so
// GetAsyncKeyState sees them) with the thread's key state kept in step.
#pragma once

#include "KeyNames.h"

#include <windows.h>
#include <optional>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

std::optional<MouseButton> MouseButtonFromName(const std::string& name);
const char* MouseButtonName(MouseButton button);

class ScriptedApplication;

class InputDriver {
public:
    explicit InputDriver(ScriptedApplication& app) : app_(app) {}
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // Points are client coordinates of the target window. These throw ScriptError for
    // what a user could not do (pressing a button that is already down, and so on).
    void Move(HWND target, POINT point);
    void Press(HWND target, MouseButton button, POINT point);
    void Release(HWND target, MouseButton button, POINT point);
    void Click(HWND target, MouseButton button, POINT point);
    void DoubleClick(HWND target, POINT point);
    void Drag(HWND target, POINT from, POINT to, int steps);
    // WM_MOUSEWHEEL to the receiver (the frame forwards it), with the screen position of
    // a point of the pointer window.
    void Wheel(HWND receiver, HWND pointerWindow, POINT point, int delta);

    void HoldKey(unsigned key);
    void LetGoKey(unsigned key);
    // A key press for the window, with the chord's modifiers held around it: the host's
    // accelerators take it first, as in the host's message loop; else it is sent to it.
    void PressChord(HWND receiver, const KeyChord& chord);
    // Character input (UTF-8 text) to the window, one character message after another as
    // the keyboard's translation delivers them (a character outside the BMP as its two
    // UTF-16 halves), each handled before the next.
    void TypeText(HWND receiver, const std::string& text);

    bool IsHeld(unsigned key) const;
    bool IsButtonDown(MouseButton button) const { return buttons_[static_cast<int>(button)]; }
    // Lets go of every key and button still down (the end of a script).
    void LetGoEverything(HWND target);

private:
    WPARAM KeyFlags() const;
    void MoveIfElsewhere(HWND target, POINT point);
    void PointerTo(HWND target, POINT point, UINT mouseMessage);
    void SendMouse(HWND target, UINT message, POINT point, WPARAM extraFlags = 0);
    void PressKeyRaw(unsigned key);
    void ReleaseKeyRaw(unsigned key);

    ScriptedApplication& app_;
    bool buttons_[3] = {false, false, false};
    HWND pointerWindow_ = nullptr;
    POINT pointer_ = {-32768, -32768};
    std::vector<unsigned> heldKeys_;
};

}  // namespace automation
}  // namespace scenehost
