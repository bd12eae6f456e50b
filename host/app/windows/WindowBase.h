// The one window-procedure shape of the host application's windows: the object is
// attached at WM_NCCREATE (from the creation parameter), detached at WM_NCDESTROY, and
// every message goes to the object's HandleMessage, which calls one member per message.
#pragma once

#include "startup/HostLog.h"

#include <windows.h>
#include <string>

namespace scenehost {

template <class T>
class WindowBase {
public:
    HWND Window() const { return window_; }

protected:
    // Registers the class once per process (module-wide: the host's exe or a test exe).
    static bool RegisterClassOnce(const char* className, HBRUSH background, UINT style = CS_DBLCLKS) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        HINSTANCE instance = GetModuleHandleA(nullptr);
        if (GetClassInfoExA(instance, className, &wc)) return true;
        wc.cbSize = sizeof(wc);
        wc.style = style;
        wc.lpfnWndProc = &WindowBase::Procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszClassName = className;
        return RegisterClassExA(&wc) != 0;
    }

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(window_, message, wParam, lParam);
    }

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        T* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            if (self) self->window_ = window;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
            return DefWindowProcA(window, message, wParam, lParam);
        }
        try {
            return self->HandleMessage(message, wParam, lParam);
        } catch (...) {
            // Nothing may unwind through USER32; the message counts as handled.
            HostLog::NoteCaughtFault("a window procedure (message " + std::to_string(message) + ")");
            return 0;
        }
    }
};

}  // namespace scenehost
