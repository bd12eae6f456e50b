// FrameWindow: window class "QuilloView", creation with the accelerator registration, and
// one member per message it handles.
#include "shell/FrameWindow.h"

#include "model/QuilloClient.h"
#include "resources/ResourceIds.h"
#include "shell/Module.h"
#include "shell/QuilloView.h"

namespace quillo {
namespace {

constexpr const char* FRAME_CLASS = "QuilloView";
constexpr const char* FRAME_TITLE = "Quillo View";
constexpr DWORD FRAME_STYLE = WS_POPUP | WS_OVERLAPPEDWINDOW;
constexpr int FRAME_X = 100, FRAME_Y = 100, FRAME_WIDTH = 600, FRAME_HEIGHT = 400;
constexpr int MIN_WIDTH = 150, MIN_HEIGHT = 75;
constexpr int SELECT_MENU = 1;            // "&Select" on the menu bar
constexpr int NAMED_SELECTIONS_ITEM = 4;  // its "N&amed Selections" sub-menu

bool classRegistered = false;

void CheckCommand(HMENU menu, int id, bool checked) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

FrameWindow::FrameWindow(QuilloView* ownerView, HWND parent, Interface* hostInterface)
    : owner(ownerView), parentWindow(parent), host(hostInterface) {
    if (classRegistered) return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_FRAME_MENU);
    wc.lpszClassName = FRAME_CLASS;
    classRegistered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void FrameWindow::UnregisterWindowClass() {
    if (!classRegistered) return;
    UnregisterClassA(FRAME_CLASS, ModuleInstance());
    classRegistered = false;
}

FrameWindow::~FrameWindow() {
    if (accelerators) {
        DestroyAcceleratorTable(accelerators);
        if (acceleratorsRegistered) host->UnregisterAccelerators(frameWindow, accelerators);
        acceleratorsRegistered = false;
        accelerators = nullptr;
    }
    if (frameWindow) {
        HWND window = frameWindow;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        frameWindow = nullptr;
        DestroyWindow(window);
    }
}

void FrameWindow::Show() {
    if (frameWindow)
        ShowWindow(frameWindow, SW_SHOW);
    else
        Create();
}

void FrameWindow::Create() {
    CreateWindowExA(0, FRAME_CLASS, FRAME_TITLE, FRAME_STYLE, FRAME_X, FRAME_Y, FRAME_WIDTH, FRAME_HEIGHT,
                    parentWindow, nullptr, ModuleInstance(), this);
    if (!frameWindow) return;
    ShowWindow(frameWindow, SW_SHOW);
    if (!accelerators) accelerators = LoadAcceleratorsA(ModuleInstance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    if (accelerators && host) {
        host->RegisterAccelerators(frameWindow, accelerators);
        acceleratorsRegistered = true;
    }
}

LRESULT CALLBACK FrameWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<FrameWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            self->frameWindow = window;
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (!self) return DefWindowProcA(window, message, wParam, lParam);
        return self->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT FrameWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 1;
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKey(message, wParam, lParam);
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_INITMENU:
        OnInitMenu(reinterpret_cast<HMENU>(wParam));
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        return 0;
    case WM_SIZING:
        EnforceMinimumSize(*reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void FrameWindow::OnDestroy() {
    if (acceleratorsRegistered) host->UnregisterAccelerators(frameWindow, accelerators);
    acceleratorsRegistered = false;
    frameWindow = nullptr;
}

void FrameWindow::LayOut(int width, int height) {
    int top = 0;
    HWND dialog = owner ? owner->toolbarDialog : nullptr;
    if (dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        MoveWindow(dialog, 0, 0, width, r.bottom - r.top, TRUE);
        if (HWND control = GetDlgItem(dialog, IDC_TOOLBAR)) {
            GetWindowRect(control, &r);
            MoveWindow(control, 0, 0, width, r.bottom - r.top, TRUE);
            top = r.bottom - r.top;
        }
    }
    QuilloClient* client = owner ? owner->client : nullptr;
    if (client && client->clientWindow) MoveWindow(client->clientWindow, 0, top, width, height - top, TRUE);
}

void FrameWindow::OnClose() {
    if (owner) owner->Hide();
    MessageBoxA(frameWindow, "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel", "Info",
                MB_ICONINFORMATION);
}

void FrameWindow::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND dialog = owner ? owner->toolbarDialog : nullptr;
    if (!dialog || !accelerators) return;
    MSG msg = {};
    msg.hwnd = frameWindow;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    TranslateAcceleratorA(dialog, accelerators, &msg);
}

LRESULT FrameWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    DebugPrint("\nQuilloView command %d", static_cast<int>(LOWORD(wParam)));
    HWND dialog = owner ? owner->toolbarDialog : nullptr;
    return dialog ? SendMessageA(dialog, WM_COMMAND, wParam, lParam) : 0;
}

void FrameWindow::OnInitMenu(HMENU menu) {
    QuilloClient* client = owner ? owner->client : nullptr;
    if (!client || !menu) return;
    CheckCommand(menu, IDM_COLOUR_STANDARD, client->colourMode == IDM_COLOUR_STANDARD);
    CheckCommand(menu, IDM_COLOUR_OBJECT, client->colourMode == IDM_COLOUR_OBJECT);
    CheckCommand(menu, IDM_COLOUR_MATERIAL, client->colourMode == IDM_COLOUR_MATERIAL);
    CheckCommand(menu, IDM_AUTO_ARRANGE, client->autoArrange);
    CheckCommand(menu, IDM_DOUBLE_BUFFER, client->doubleBuffer);
    CheckCommand(menu, IDM_MATERIAL_NAMES, client->showMaterialNames);

    HMENU named = GetSubMenu(GetSubMenu(menu, SELECT_MENU), NAMED_SELECTIONS_ITEM);
    if (!named || !host) return;
    // Each opening lists the host's current sets; the previous opening's items go first.
    if (namedSelectionBaseCount < 0) namedSelectionBaseCount = GetMenuItemCount(named);
    while (GetMenuItemCount(named) > namedSelectionBaseCount) DeleteMenu(named, namedSelectionBaseCount, MF_BYPOSITION);
    int count = host->NamedSelectionSetCount();
    for (int i = 0; i < count; ++i) {
        const char* name = host->NamedSelectionSetName(i);
        if (name) AppendMenuA(named, MF_STRING, static_cast<UINT_PTR>(IDM_NAMED_SET_FIRST + i), name);
    }
}

void FrameWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    QuilloClient* client = owner ? owner->client : nullptr;
    if (client && client->clientWindow) SendMessageA(client->clientWindow, WM_MOUSEWHEEL, wParam, lParam);
}

void FrameWindow::EnforceMinimumSize(RECT& proposed) {
    if (proposed.right - proposed.left < MIN_WIDTH) proposed.right = proposed.left + MIN_WIDTH;
    if (proposed.bottom - proposed.top < MIN_HEIGHT) proposed.bottom = proposed.top + MIN_HEIGHT;
}

}  // namespace quillo
