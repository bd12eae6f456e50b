// The tests' Win32 kit, shared by every fixture that drives real windows: a window's text
// and class, paths in the temporary folder and whole files, pumping this thread's messages
// until a condition holds, keys held in this thread's key state, and a watcher that meets
// each dialog box of this thread as it opens (a CBT hook), so a test can answer a modal
// box from inside its loop.
#pragma once

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

inline std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A dialog box of its own (a message box, a property sheet), not a dialog used as a child.
inline bool IsDialogBox(HWND window) {
    return ClassOf(window) == "#32770" && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
}

// A path in the system's temporary folder, PREFIX-PROCESS-NAME: tests of one executable
// running side by side do not meet.
inline std::string TempPath(const std::string& prefix, const std::string& name) {
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Dispatches this thread's messages (timers' among them) until done() holds, waiting for
// more whenever the queue is empty; gives up after limitMs. Returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (GetTickCount() - start > limitMs) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return done();
}

// Dispatches this thread's messages until a timer set now has fired: the thread's timers
// of no delay set before it (work put off until a modal loop returns) have fired first.
inline bool PumpPastWaitingTimers() {
    static bool fired;
    fired = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        fired = true;
    });
    return timer && PumpUntil([] { return fired; });
}

// Holds exactly the given virtual keys down among the modifiers (Shift, Ctrl and Alt, and
// their sides) in this thread's key state while it lives, as GetKeyState (and so
// TranslateAccelerator) reads it; nothing is pressed for the rest of the system.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), state);
        for (int k : {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU, VK_RMENU})
            state[k] = 0;
        for (int k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// Meets each dialog box of this thread as it activates, while it lives: meet gets the box
// from inside the box's own modal loop. One CBT hook serves every watcher of the thread;
// the watchers meet a box in the order they were made.
class DialogWatcher {
public:
    explicit DialogWatcher(std::function<void(HWND)> meet) : meet_(std::move(meet)) {
        if (Watchers().empty()) Hook() = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
        Watchers().push_back(this);
    }
    ~DialogWatcher() {
        std::vector<DialogWatcher*>& watchers = Watchers();
        watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
        if (watchers.empty() && Hook()) {
            UnhookWindowsHookEx(Hook());
            Hook() = nullptr;
        }
    }
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

private:
    static std::vector<DialogWatcher*>& Watchers() {
        static std::vector<DialogWatcher*> watchers;
        return watchers;
    }
    static HHOOK& Hook() {
        static HHOOK hook = nullptr;
        return hook;
    }
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_ACTIVATE && IsDialogBox(window)) {
            // A watcher may end (or another begin) while it meets the box.
            const std::vector<DialogWatcher*> watchers = Watchers();
            for (DialogWatcher* w : watchers)
                if (std::find(Watchers().begin(), Watchers().end(), w) != Watchers().end()) w->meet_(window);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    std::function<void(HWND)> meet_;
};

}  // namespace testkit
