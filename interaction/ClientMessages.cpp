/*
 * Receives the client window's messages and routes each to the mouse tools, the painter, the view
 * transform, the key handler or the scene synchronisation. ClientWindowProc first lets the tools
 * see the message, then Dispatch picks the handler. A case that returns has settled the message;
 * one that breaks lets DefWindowProcA have it as well.
 */
#include "interaction/ClientMessages.h"

#include "base/Handles.h"
#include "interaction/ClientKeys.h"
#include "layout/ViewTransform.h"
#include "resources/QuilloIds.h"
#include "sync/SceneSync.h"

namespace quillo {

LRESULT ClientMessages::ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
    // Runs for messages that Dispatch has no case for too, and again for messages sent while
    // another is being handled.
    tools_.BeginMessage(client, window, message, wParam);
    return Dispatch(client, window, message, wParam, lParam);
}

LRESULT ClientMessages::Dispatch(QuilloClient& client, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            tools_.OnDestroy();
            painter_.ReleaseBuffer();
            break;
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
        case WM_NOTIFY:
            return 0;
        // Kept from DefWindowProcA, which could set the class cursor over the one in use.
        case WM_SETCURSOR:
            tools_.OnSetCursor(client);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            ViewTransform(client).OnScroll(message, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (tools_.OnPointerMove(client, window, wParam, lParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
            // SetFocus sends WM_SETFOCUS to this window before it returns, so a nested
            // ClientWindowProc call can finish before the press reaches the tools.
            TakeKeyboardFocus(window);
            tools_.OnLeftPress(client, window, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            tools_.OnLeftRelease(client, window, wParam, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            MouseTools::OnDoubleClick(window);
            break;
        case WM_RBUTTONDOWN:
        // The class takes double clicks: a quick second right press comes as this one.
        case WM_RBUTTONDBLCLK:
            TakeKeyboardFocus(window);
            tools_.OnRightPress(client, window, wParam, lParam);
            return 1;
        // DefWindowProcA would answer this message with a WM_CONTEXTMENU; returning here prevents
        // that.
        case WM_RBUTTONUP:
            tools_.OnRightRelease(client, window, wParam, lParam);
            return 1;
        case WM_MBUTTONDOWN:
        // As with the right button: a quick second middle press comes as a double click.
        case WM_MBUTTONDBLCLK:
            TakeKeyboardFocus(window);
            tools_.OnMiddlePress(window, lParam);
            break;
        case WM_MBUTTONUP:
            tools_.OnMiddleRelease(client, window);
            break;
        // DefWindowProcA would pass the wheel on to the parent window, so the message ends here.
        case WM_MOUSEWHEEL:
            MouseTools::OnWheel(client, window, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (ClientKeys::OnKeyDown(client, window, message, wParam, lParam)) return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            ClientKeys::OnFocusChanged(client);
            break;
        case WM_CAPTURECHANGED:
            tools_.OnCaptureChanged(client, window, reinterpret_cast<HWND>(lParam));
            break;
        case QUILLO_DEFERRED_MESSAGE:
            // With no SceneSync the message falls through to DefWindowProcA.
            if (sync_) return sync_->OnDeferredWork(client, window, message, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A press in the diagram gives it the keyboard.
void ClientMessages::TakeKeyboardFocus(HWND window) {
    if (GetFocus() != window) SetFocus(window);
}

void ClientMessages::OnPaint(QuilloClient& client, HWND window) {
    // A drag's band or lines are taken off first and drawn again over what was painted.
    tools_.BeforePaint(window);
    {
        // The inner block destroys dc before AfterPaint runs, so the feedback is redrawn after the
        // paint has ended. If dc is null nothing is painted, but AfterPaint still runs to match
        // BeforePaint.
        PaintDc dc(window);
        if (dc) painter_.Paint(client, dc.get(), dc.paint(), true);
    }
    tools_.AfterPaint(window);
}

// The same painter on the caller's DC: the whole client area, erased when asked.
void ClientMessages::OnPrintClient(QuilloClient& client, HWND window, HDC dc, LPARAM flags) {
    if (!dc) return;
    // Filled by hand because there is no BeginPaint here: the window's update region stays as it
    // is. Of the print flags only PRF_ERASEBKGND is looked at.
    PAINTSTRUCT paint{};
    paint.hdc = dc;
    GetClientRect(window, &paint.rcPaint);
    paint.fErase = (flags & PRF_ERASEBKGND) ? TRUE : FALSE;
    painter_.Paint(client, dc, paint);
}

}  // namespace quillo
