// The client window's messages: sizing and scrolling go to the view transform, the wheel
// zooms about the pointer; painting and the mouse tools come with their own handlers.
#include "interaction/ClientMessages.h"

#include "model/QuilloClient.h"

#include <cmath>

namespace quillo {
namespace {

// The single-precision 1.02 widened to double: the zoom base per wheel step.
const double kZoomBase = static_cast<double>(1.02f);
constexpr int kWheelDivisor = 10;

}  // namespace

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* client = reinterpret_cast<QuilloClient*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (!client) return DefWindowProcA(window, message, wParam, lParam);
    return client->HandleMessage(window, message, wParam, lParam);
}

LRESULT QuilloClient::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            OnDestroy();
            break;
        case WM_SIZE:
        case WM_SIZING:
            OnSize();
            break;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            OnScroll(message, wParam, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(wParam, lParam);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void QuilloClient::OnDestroy() { clientWindow = nullptr; }

void QuilloClient::OnSize() { UpdateScrollBars(); }

void QuilloClient::OnPaint() {
    PAINTSTRUCT ps;
    if (BeginPaint(clientWindow, &ps)) EndPaint(clientWindow, &ps);
}

void QuilloClient::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(clientWindow, &p);
    const int exponent = static_cast<short>(HIWORD(wParam)) / kWheelDivisor;
    ZoomAbout(static_cast<float>(std::pow(kZoomBase, exponent)), p.x, p.y);
}

}  // namespace quillo
