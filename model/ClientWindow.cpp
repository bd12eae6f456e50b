// The client window of class "QuilloClient", its tooltip control, and the path of the
// window's messages to the client's message handler.
#include "model/QuilloClient.h"

#include "base/Module.h"
#include "model/ClientTool.h"
#include "model/ClientWindowClass.h"
#include "resources/PublishedTexts.h"
#include "resources/QuilloIds.h"

#include <commctrl.h>

namespace quillo {
namespace {

bool clientClassRegistered = false;
constexpr RECT kFirstToolRect{0, 0, 100, 100};

}  // namespace

void RegisterClientWindowClass() {
    if (clientClassRegistered) return;
    WNDCLASSA wc{};
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = TargetWindowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = QUILLO_CLIENT_CLASS_NAME;
    clientClassRegistered = RegisterClassA(&wc) != 0;
    // Left over from an earlier load of this module at the same address: its procedure
    // may be gone, so the class is registered afresh.
    if (!clientClassRegistered && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        UnregisterClassA(QUILLO_CLIENT_CLASS_NAME, wc.hInstance);
        clientClassRegistered = RegisterClassA(&wc) != 0;
    }
}

void UnregisterClientWindowClass() {
    if (!clientClassRegistered) return;
    UnregisterClassA(QUILLO_CLIENT_CLASS_NAME, ModuleInstance());
    clientClassRegistered = false;
}

void QuilloClient::CreateClientWindow(HWND frameWindow, HWND toolbarDialog) {
    if (!frameWindow || clientWindow_) return;
    RECT frame{}, bar{};
    GetClientRect(frameWindow, &frame);
    if (toolbarDialog) GetWindowRect(toolbarDialog, &bar);
    const int t = bar.bottom - bar.top;
    // The window is attached to this client from WM_NCCREATE on.
    clientWindow_ = MakeWindow(WS_EX_CLIENTEDGE, QUILLO_CLIENT_CLASS_NAME, "Client Window",
                               WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, t, frame.right - frame.left,
                               frame.bottom - frame.top - t, frameWindow, ModuleInstance(),
                               static_cast<MessageTarget*>(this));
    if (!clientWindow_) return;
    ForgetRepaints();
    ShowWindow(clientWindow_.get(), SW_SHOW);
    CreateTooltip();
}

void QuilloClient::CreateTooltip() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    tooltipWindow_ = MakeWindow(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, ModuleInstance(), nullptr);
    if (!tooltipWindow_) return;
    TTTOOLINFOA tool = ClientToolInfo(clientWindow_.get(), kFirstToolRect, kFirstToolTipText);
    SendMessageA(tooltipWindow_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT QuilloClient::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Destroyed with its frame: the window is no longer this client's to destroy.
    if (message == WM_DESTROY) {
        clientWindow_.forget();
        // A flush posted to this window will never come.
        repaints_.Forget();
    }
    if (message == WM_QUILLO_FLUSH_REPAINTS) {
        FlushDeferredRepaints(*this);
        return 0;
    }
    // The paint validates everything asked for so far.
    if (message == WM_PAINT) ForgetRepaints();
    if (messages_) return messages_->ClientWindowProc(*this, window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

void QuilloClient::OnDetached(HWND) { clientWindow_.forget(); }

}  // namespace quillo
