// ModalLoop: marks the time the view spends in a modal loop of its own (a message box, a
// pop-up menu, a dialog, the options sheet). Such a loop dispatches every message of the
// thread, the utility page's "Close" among them; closing the view then would free objects
// that the loop returns into. Work that must not run under a loop waits until the
// outermost one has returned and the stack has unwound back to the message loop.
#pragma once

#include <windows.h>

namespace quillo {

class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    static bool Running();
    // Runs action now when no modal loop is running; otherwise from the message loop once
    // the outermost has returned. A later request replaces one still waiting.
    static void RunWhenNoneRunning(void (*action)());
    // Drops action if it is still waiting for the loops to return.
    static void Cancel(void (*action)());
    // The module is being unloaded: the timer that would run the waiting action from the
    // message loop would call freed code, so it goes, and the action runs now.
    static void RunPendingBeforeUnload();
};

// MessageBoxA inside a ModalLoop.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace quillo
