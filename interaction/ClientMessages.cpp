#include "interaction/ClientMessages.h"

#include "base/Handles.h"
#include "layout/ViewTransform.h"
#include "render/DiagramPainter.h"
#include "resources/QuilloIds.h"
#include "sync/SceneSync.h"

#include <cmath>

namespace quillo {
namespace {

// The single-precision 1.02 widened to double: the zoom base per wheel step.
const double kZoomBase = static_cast<double>(1.02f);
constexpr int kWheelDivisor = 10;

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
    if (dc) DiagramPainter(client).Paint(dc.get(), dc.paint());
}

void ClientMessages::OnMouseWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &p);
    const int exponent = static_cast<short>(HIWORD(wParam)) / kWheelDivisor;
    ViewTransform(client).ZoomAbout(static_cast<float>(std::pow(kZoomBase, exponent)), p.x, p.y);
}

}  // namespace quillo
