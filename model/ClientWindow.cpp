// The client window of class "QuilloClient" and its tooltip control.
#include "model/QuilloClient.h"

#include "interaction/ClientMessages.h"
#include "model/ClientWindowClass.h"
#include "shell/FrameWindow.h"
#include "shell/Module.h"
#include "shell/QuilloView.h"

#include <commctrl.h>

namespace quillo {
namespace {

constexpr const char* kClientClassName = "QuilloClient";
bool clientClassRegistered = false;
char tooltipText[] = "Deneme";

}  // namespace

void RegisterClientWindowClass() {
    if (clientClassRegistered) return;
    WNDCLASSA wc{};
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = ClientWindowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = kClientClassName;
    clientClassRegistered = RegisterClassA(&wc) != 0;
    // Left over from an earlier load of this module at the same address: its procedure
    // may be gone, so the class is registered afresh.
    if (!clientClassRegistered && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        UnregisterClassA(kClientClassName, wc.hInstance);
        clientClassRegistered = RegisterClassA(&wc) != 0;
    }
}

void UnregisterClientWindowClass() {
    if (!clientClassRegistered) return;
    UnregisterClassA(kClientClassName, ModuleInstance());
    clientClassRegistered = false;
}

void QuilloClient::CreateClientWindow() {
    HWND frameWindow = view && view->frame ? view->frame->Window() : nullptr;
    if (frameWindow) CreateClientWindow(frameWindow, view->toolbarDialog);
}

void QuilloClient::CreateClientWindow(HWND frameWindow, HWND toolbarDialog) {
    RECT frame{}, bar{};
    GetClientRect(frameWindow, &frame);
    if (toolbarDialog) GetWindowRect(toolbarDialog, &bar);
    const int t = bar.bottom - bar.top;
    clientWindow = CreateWindowExA(WS_EX_CLIENTEDGE, kClientClassName, "Client Window",
                                   WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, t, frame.right - frame.left,
                                   frame.bottom - frame.top - t, frameWindow, nullptr, ModuleInstance(), nullptr);
    if (!clientWindow) return;
    SetWindowLongPtrA(clientWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(clientWindow, SW_SHOW);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    tooltipWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    ModuleInstance(), nullptr);
    if (tooltipWindow) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = 0;
        tool.hwnd = clientWindow;
        tool.uId = 0;
        tool.rect = RECT{0, 0, 100, 100};
        tool.hinst = ModuleInstance();
        tool.lpszText = tooltipText;
        SendMessageA(tooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    FillNamedSelections();
}

// The named-selection box of the toolbar is filled by the display filter.
void QuilloClient::FillNamedSelections() {}

}  // namespace quillo
