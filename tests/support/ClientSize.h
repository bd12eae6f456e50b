// Client areas of an exact size, for the tests, the benchmarks and the soak.
#pragma once

#include <windows.h>

namespace quillo::test {

// Sets a window's client area to exactly w × h by adjusting its outer size.
inline void SetClientSize(HWND window, int w, int h) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT outer, inner;
        GetWindowRect(window, &outer);
        GetClientRect(window, &inner);
        if (inner.right == w && inner.bottom == h) return;
        SetWindowPos(window, nullptr, 0, 0, (outer.right - outer.left) + (w - inner.right),
                     (outer.bottom - outer.top) + (h - inner.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace quillo::test
