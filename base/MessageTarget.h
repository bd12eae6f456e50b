// The one shape of the plug-in's window and dialog procedures: the object is attached when
// the window is made (WM_NCCREATE from the creation parameter, WM_INITDIALOG from its
// lParam), detached at WM_NCDESTROY, and every message in between goes to the object's
// one handler, which calls a named member per message. Nothing thrown in a handler
// unwinds through USER32: the message then counts as handled, and the error is traced and
// counted (base/CaughtErrors.h).
#pragma once

#include <windows.h>

namespace quillo {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // A window's message; the result is the window procedure's.
    virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window is gone (WM_NCDESTROY); no message reaches the object after this.
    virtual void OnDetached(HWND) {}
};

class DialogTarget {
public:
    virtual ~DialogTarget() = default;
    // A dialog's message; TRUE when handled (results go through DWLP_MSGRESULT), FALSE to
    // leave it to the dialog manager.
    virtual INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnDetached(HWND) {}
};

// Window procedure of every class whose windows are made with a MessageTarget* as the
// creation parameter.
LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog procedure of every dialog made with a DialogTarget* as its init parameter.
INT_PTR CALLBACK TargetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a property-sheet page, whose PROPSHEETPAGEA lParam is the DialogTarget*.
INT_PTR CALLBACK TargetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the object off a window before its owner destroys it, so that the messages of the
// destruction fall to the default handling.
void DetachTarget(HWND window);

}  // namespace quillo
