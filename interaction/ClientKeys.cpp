/*
 * Turns a key message into a tree walk, a selection or a find-bar command, and passes what is left
 * to the parent window. The tests in OnKeyDown run in order and the first match ends the handling.
 * Commands and forwarded keys are sent, not posted, so they have been handled by the time
 * OnKeyDown returns.
 */
#include "interaction/ClientKeys.h"

#include "interaction/KeyboardWalk.h"
#include "resources/QuilloIds.h"
#include "selection/DiagramSelection.h"

namespace quillo {
namespace {

// A keyboard message's own view of the modifiers (not the keys held at this moment).
bool Held(int key) { return GetKeyState(key) < 0; }

void SendCommand(QuilloClient& client, int id) {
    // Without a view or a toolbar dialog the command is dropped, yet OnKeyDown still reports the
    // key as taken.
    HWND dispatcher = client.View() ? client.View()->ToolbarDialog() : nullptr;
    if (dispatcher) SendMessageA(dispatcher, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool Walk(QuilloClient& client, WPARAM key) {
    switch (key) {
        case VK_DOWN:
            WalkFocus(client, WalkStep::FirstChild);
            return true;
        case VK_UP:
            WalkFocus(client, WalkStep::Parent);
            return true;
        case VK_RIGHT:
            WalkFocus(client, WalkStep::NextSibling);
            return true;
        case VK_LEFT:
            WalkFocus(client, WalkStep::PreviousSibling);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ClientKeys::OnKeyDown(QuilloClient& client, HWND window, UINT message, WPARAM key, LPARAM lParam) {
    const bool alt = message == WM_SYSKEYDOWN;
    // An arrow with Shift, or one that comes as WM_SYSKEYDOWN, is not walked and ends up at the
    // frame.
    if (!alt && !Held(VK_SHIFT) && Walk(client, key)) return true;
    if (key == VK_RETURN && alt) {
        SendCommand(client, IDM_FIND_SELECT_ALL);
        return true;
    }
    if (key == VK_RETURN && !Held(VK_SHIFT)) {
        DiagramSelection(client).SelectAsClick(client.FocusBox(), Held(VK_CONTROL));
        return true;
    }
    if (key == VK_ESCAPE && !alt) {
        SendCommand(client, IDM_FIND_CLOSE);
        return true;
    }
    HWND frame = GetParent(window);
    if (!frame) return false;
    SendMessageA(frame, message, key, lParam);
    return true;
}

}  // namespace quillo
