// ClientKeys: what the client window does with the keys while it has the keyboard focus.
// The arrows walk the tree from the focused box (KeyboardWalk); Enter selects the focused
// box as a click does, Ctrl+Enter adds it as Ctrl+click does; Escape and Alt+Enter are the
// find bar's (closing it, selecting every match) and go to the command dispatcher as its
// commands. Every other key goes to the frame, whose accelerators take it as they take the
// keys the frame gets itself. Space is the mouse tools' override and does nothing here.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class ClientKeys {
public:
    // WM_KEYDOWN and WM_SYSKEYDOWN; true when the key was taken here or by the frame.
    static bool OnKeyDown(QuilloClient& client, HWND window, UINT message, WPARAM key, LPARAM lParam);
    // WM_SETFOCUS and WM_KILLFOCUS: the focus rectangle comes or goes.
    static void OnFocusChanged(QuilloClient& client) { client.InvalidateMarks(client.FocusBox()); }
};

}  // namespace quillo
