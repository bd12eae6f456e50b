/*
 * Posts mouse messages to the tooltip as pointers to records inside the relay, so the relay must
 * outlive their handling; a later message of the same kind reuses its record, and a tooltip that
 * reads late sees the newer one.
 */
#include "interaction/TooltipRelay.h"

#include <commctrl.h>

namespace quillo {

MSG* TooltipRelay::RecordOf(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE: return &move_;
        case WM_LBUTTONDOWN: return &leftPress_;
        case WM_LBUTTONUP: return &leftRelease_;
        case WM_RBUTTONDOWN: return &rightPress_;
        case WM_RBUTTONUP: return &rightRelease_;
        default: return nullptr;
    }
}

void TooltipRelay::Relay(HWND tooltip, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG* record = tooltip ? RecordOf(message) : nullptr;
    if (!record) return;
    *record = MSG{};
    record->hwnd = window;
    record->message = message;
    record->wParam = wParam;
    record->lParam = lParam;
    PostMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(record));
}

}  // namespace quillo
