#include "base/ModalLoop.h"

#include "base/CaughtErrors.h"

namespace quillo {
namespace {

int depth = 0;
void (*pending)() = nullptr;
UINT_PTR pendingTimer = 0;

void StopTimer() {
    if (pendingTimer) KillTimer(nullptr, pendingTimer);
    pendingTimer = 0;
}

void CALLBACK RunPending(HWND, UINT message, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    pendingTimer = 0;
    if (depth > 0) return;  // a new loop began meanwhile; its end posts again
    void (*action)() = pending;
    pending = nullptr;
    try {
        if (action) action();
    } catch (...) {
        NoteCaughtError("modal loop timer procedure", message);
    }
}

}  // namespace

ModalLoop::ModalLoop() { ++depth; }

ModalLoop::~ModalLoop() {
    // A thread timer without a window: its procedure runs from the message loop, after the
    // code that opened this loop has returned.
    if (--depth == 0 && pending && !pendingTimer) pendingTimer = SetTimer(nullptr, 0, 0, RunPending);
}

bool ModalLoop::Running() { return depth > 0; }

void ModalLoop::RunWhenNoneRunning(void (*action)()) {
    if (depth == 0) {
        pending = nullptr;
        action();
        return;
    }
    pending = action;
}

void ModalLoop::Cancel(void (*action)()) {
    if (pending == action) pending = nullptr;
}

void ModalLoop::RunPendingBeforeUnload() {
    StopTimer();
    void (*action)() = pending;
    pending = nullptr;
    // No loop of the module can still be on the stack when its code goes.
    if (action && depth == 0) action();
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    ModalLoop loop;
    return MessageBoxA(owner, text, caption, type);
}

}  // namespace quillo
