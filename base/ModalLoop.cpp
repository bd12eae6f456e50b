#include "base/ModalLoop.h"

namespace quillo {
namespace {

int depth = 0;
void (*pending)() = nullptr;
UINT_PTR pendingTimer = 0;

void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    pendingTimer = 0;
    if (depth > 0) return;  // a new loop began meanwhile; its end posts again
    void (*action)() = pending;
    pending = nullptr;
    if (action) action();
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

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    ModalLoop loop;
    return MessageBoxA(owner, text, caption, type);
}

}  // namespace quillo
