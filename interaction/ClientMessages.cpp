#include "interaction/ClientMessages.h"

#include "base/Handles.h"
#include "layout/ViewTransform.h"
#include "resources/QuilloIds.h"
#include "sync/SceneSync.h"

#include <commctrl.h>

#include <cmath>

namespace quillo {
namespace {

// The single-precision 1.02 widened to double: the zoom base per wheel step.
const double kZoomBase = static_cast<double>(1.02f);
constexpr int kWheelDivisor = 10;

POINT PositionOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

LRESULT ClientMessages::ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
        case WM_SIZING:
            ViewTransform(client).UpdateScrollBars();
            break;
        case WM_PAINT:
            OnPaint(client, window);
            return 0;
        case WM_PRINTCLIENT:
            OnPrintClient(client, window, reinterpret_cast<HDC>(wParam), lParam);
            return 0;
        case WM_SETCURSOR:
            OnSetCursor(client);
            return 0;
        case WM_MOUSEMOVE:
            OnPointerMove(client, window, wParam, lParam);
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            ViewTransform(client).OnScroll(message, wParam, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(client, window, wParam, lParam);
            return 0;
        case QUILLO_DEFERRED_MESSAGE:
            if (sync_) return sync_->OnDeferredWork(client, window, message, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ClientMessages::OnPaint(QuilloClient& client, HWND window) {
    PaintDc dc(window);
    if (dc) painter_.Paint(client, dc.get(), dc.paint());
}

// The same painter on the caller's DC: the whole client area, erased when asked.
void ClientMessages::OnPrintClient(QuilloClient& client, HWND window, HDC dc, LPARAM flags) {
    if (!dc) return;
    PAINTSTRUCT paint{};
    paint.hdc = dc;
    GetClientRect(window, &paint.rcPaint);
    paint.fErase = (flags & PRF_ERASEBKGND) ? TRUE : FALSE;
    painter_.Paint(client, dc, paint);
}

void ClientMessages::OnSetCursor(QuilloClient& client) {
    SetCursor(Hits(client).CursorAt(pointer_.x, pointer_.y, client.toolMode, false));
}

void ClientMessages::OnPointerMove(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    if (HWND tooltip = client.TooltipWindow()) {
        moveRelay_ = MSG{};
        moveRelay_.hwnd = window;
        moveRelay_.message = WM_MOUSEMOVE;
        moveRelay_.wParam = wParam;
        moveRelay_.lParam = lParam;
        PostMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&moveRelay_));
    }
    pointer_ = PositionOf(lParam);
    Hits(client).HitBox(pointer_.x, pointer_.y, true);
}

void ClientMessages::OnMouseWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    POINT p = PositionOf(lParam);
    ScreenToClient(window, &p);
    const int exponent = static_cast<short>(HIWORD(wParam)) / kWheelDivisor;
    ViewTransform(client).ZoomAbout(static_cast<float>(std::pow(kZoomBase, exponent)), p.x, p.y);
}

}  // namespace quillo
