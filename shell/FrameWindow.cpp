// FrameWindow: window class "QuilloView", creation with the accelerator registration, and
// one member per message it handles.
#include "shell/FrameWindow.h"

#include "base/ModalLoop.h"
#include "base/Module.h"
#include "resources/PublishedTexts.h"
#include "resources/QuilloIds.h"
#include "shell/FindBar.h"
#include "shell/NamedSelections.h"
#include "shell/PictureExport.h"
#include "shell/QuilloView.h"

namespace quillo {
namespace {

constexpr const char* FRAME_TITLE = "Quillo View";
// Without WS_CHILD the parent handed over at creation becomes the window's owner, and the window
// can carry a menu bar, which a child window cannot.
constexpr DWORD FRAME_STYLE = WS_POPUP | WS_OVERLAPPEDWINDOW;
constexpr int FRAME_X = 100, FRAME_Y = 100, FRAME_WIDTH = 600, FRAME_HEIGHT = 400;
constexpr int MIN_WIDTH = 150, MIN_HEIGHT = 75;
// This and the next constant are zero-based positions in the menu resource, not command ids, so
// moving a menu there means changing them here.
constexpr int SELECT_MENU = 1;            // "&Select" on the menu bar
constexpr int NAMED_SELECTIONS_ITEM = 4;  // its "N&amed Selections" sub-menu

// Shared by every FrameWindow of the module: the first constructor sets it, and
// UnregisterWindowClass clears it so that a later constructor registers again.
bool classRegistered = false;

// MF_BYCOMMAND also searches the sub-menus, so the handle of the menu bar is enough for an item at
// any depth.
void CheckCommand(HMENU menu, int id, bool checked) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The range is half open: the limit itself is no set's item. ListNamedSelectionItems numbers its
// items within the same bounds.
bool IsNamedSetItem(int id) { return id >= IDM_NAMED_SET_ITEM_FIRST && id < IDM_NAMED_SET_ITEM_LIMIT; }

}  // namespace

// Only registers the class; the window itself waits for the first Show.
FrameWindow::FrameWindow(QuilloView* ownerView, HWND parent, Interface* hostInterface)
    : owner_(ownerView), parentWindow_(parent), host_(hostInterface) {
    if (classRegistered) return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TargetWindowProc;
    wc.hInstance = ModuleInstance();
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_FRAME_MENU);
    wc.lpszClassName = QUILLO_FRAME_CLASS_NAME;
    // A class that already exists counts as registered, since creating a window needs only its
    // name. GetLastError is read only after a failed call, when its value belongs to that call.
    classRegistered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// To be called once no frame is left: Windows refuses to unregister a class that still has a
// window.
void FrameWindow::UnregisterWindowClass() {
    if (!classRegistered) return;
    UnregisterClassA(QUILLO_FRAME_CLASS_NAME, ModuleInstance());
    classRegistered = false;
}

FrameWindow::~FrameWindow() {
    // The registration names both the window and the table, so it is withdrawn while both exist.
    // The window goes last, after it has been detached from this object.
    UnregisterAccelerators();
    accelerators_.reset();
    DetachTarget(frameWindow_.get());
    frameWindow_.reset();
}

void FrameWindow::Show() {
    if (frameWindow_)
        ShowWindow(frameWindow_.get(), SW_SHOW);
    else
        Create();
}

void FrameWindow::Create() {
    frameWindow_ = MakeWindow(0, QUILLO_FRAME_CLASS_NAME, FRAME_TITLE, FRAME_STYLE, FRAME_X, FRAME_Y, FRAME_WIDTH,
                              FRAME_HEIGHT, parentWindow_, ModuleInstance(), static_cast<MessageTarget*>(this));
    // A failed creation leaves the handle empty, so the next Show tries again.
    if (!frameWindow_) return;
    ShowWindow(frameWindow_.get(), SW_SHOW);
    // The table is loaded once and kept for a window made again later; the registration is made
    // anew for each window.
    if (!accelerators_) accelerators_ = LoadAcceleratorsResource(ModuleInstance(), IDR_ACCELERATORS);
    RegisterAccelerators();
}

// Needs the table, the host and the window, and does nothing when one is missing. The handle is
// noted because the host must later be given the same one, whatever frameWindow_ holds by then.
void FrameWindow::RegisterAccelerators() {
    if (!accelerators_ || !host_ || !frameWindow_) return;
    host_->RegisterAccelerators(frameWindow_.get(), accelerators_.get());
    registeredWindow_ = frameWindow_.get();
}

// A second call does nothing, as when the destructor follows OnDestroy. host_ needs no test here:
// registeredWindow_ is set only after RegisterAccelerators has found a host.
void FrameWindow::UnregisterAccelerators() {
    if (!registeredWindow_) return;
    host_->UnregisterAccelerators(registeredWindow_, accelerators_.get());
    registeredWindow_ = nullptr;
}

LRESULT FrameWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
        // A key that is no accelerator goes on to the default procedure, so Alt and F10 still
        // reach the menu bar.
        if (OnKey(message, wParam, lParam)) return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_INITMENU:
        OnInitMenu(reinterpret_cast<HMENU>(wParam));
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        return 0;
    case WM_SIZING:
        // lParam points at the proposed window rectangle in screen coordinates, and changing it in
        // place is what limits the drag.
        EnforceMinimumSize(wParam, *reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        // On activation the default procedure gives the frame the keyboard focus, which brings
        // WM_SETFOCUS and so OnSetFocus, where a child gets it.
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void FrameWindow::OnDetached(HWND) { frameWindow_.forget(); }

// Destroyed by the system (with the host's main window): the registration goes with the
// window and the object no longer owns one.
void FrameWindow::OnDestroy() {
    // The handle is still valid during WM_DESTROY, so the host can be told before it is dropped.
    UnregisterAccelerators();
    frameWindow_.forget();
}

// Stacks the children from the top, each at full width, and gives the diagram the rest. With a
// client area 400 high, a toolbar of 30 and a find bar of 24, the diagram starts at 54 and is 346
// high. A child that does not exist takes no room.
void FrameWindow::LayOut(int width, int height) {
    int top = 0;
    HWND dialog = owner_ ? owner_->ToolbarDialog() : nullptr;
    if (dialog) {
        RECT r;
        // The rectangle is in screen coordinates, but only its height is used, so it needs no
        // conversion.
        GetWindowRect(dialog, &r);
        MoveWindow(dialog, 0, 0, width, r.bottom - r.top, TRUE);
        if (HWND control = GetDlgItem(dialog, IDC_TOOLBAR)) {
            GetWindowRect(control, &r);
            MoveWindow(control, 0, 0, width, r.bottom - r.top, TRUE);
            top = r.bottom - r.top;
        }
    }
    // The find bar, while open, between the toolbar and the diagram.
    FindBar* find = owner_ ? owner_->Find() : nullptr;
    if (find && find->Height() > 0) {
        MoveWindow(find->Window(), 0, top, width, find->Height(), TRUE);
        top += find->Height();
    }
    QuilloClient* client = owner_ ? owner_->Client() : nullptr;
    if (client && client->ClientWindow()) MoveWindow(client->ClientWindow(), 0, top, width, height - top, TRUE);
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height that WM_SIZE
// would bring.
void FrameWindow::LayOutNow() {
    RECT r{};
    if (frameWindow_ && GetClientRect(frameWindow_.get(), &r)) LayOut(r.right, r.bottom);
}

// Calls may repeat: resuming registers only when no registration stands, so the host never gets
// the same window twice from here.
void FrameWindow::SuspendAccelerators(bool suspend) {
    if (suspend)
        UnregisterAccelerators();
    else if (!registeredWindow_)
        RegisterAccelerators();
}

// Notes the focused child only on deactivation. A focus outside the frame leaves the child noted
// earlier in place.
void FrameWindow::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) != WA_INACTIVE) return;
    HWND focus = GetFocus();
    if (focus && IsChild(frameWindow_.get(), focus)) focusedChild_ = focus;
}

// The keyboard goes on to the child that had it, else to the diagram.
void FrameWindow::OnSetFocus() {
    HWND to = focusedChild_;
    // The noted handle may be out of date: its window may be destroyed or hidden, or the handle
    // reused for a window elsewhere, which IsChild rules out.
    if (!to || !IsWindow(to) || !IsWindowVisible(to) || !IsChild(frameWindow_.get(), to)) {
        QuilloClient* client = owner_ ? owner_->Client() : nullptr;
        to = client ? client->ClientWindow() : nullptr;
    }
    // With no visible child the focus stays on the frame, whose key messages still go through
    // OnKey.
    if (to && IsWindowVisible(to)) SetFocus(to);
}

void FrameWindow::OnClose() {
    // WM_CLOSE is not passed to the default procedure, which would destroy the window.
    if (owner_) owner_->Hide();
    ShowMessageBox(frameWindow_.get(), kHiddenText, kHiddenCaption, MB_ICONINFORMATION);
}

// True when the key became one of the view's commands.
bool FrameWindow::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND dialog = owner_ ? owner_->ToolbarDialog() : nullptr;
    if (!dialog || !accelerators_) return false;
    // TranslateAcceleratorA wants a whole MSG, so one is built from the message's parts. Naming
    // the dialog as the target sends the resulting WM_COMMAND straight there, not through
    // OnCommand.
    MSG msg = {};
    msg.hwnd = frameWindow_.get();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return TranslateAcceleratorA(dialog, accelerators_.get(), &msg) != 0;
}

LRESULT FrameWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    DebugPrint("\nQuilloView command %d", id);
    // The host's named sets listed in the menu are shown, not commands.
    if (IsNamedSetItem(id)) return 0;
    HWND dialog = owner_ ? owner_->ToolbarDialog() : nullptr;
    // The parameters go on unchanged, so the dialog handles a menu command just as it does one of
    // its own buttons.
    return dialog ? SendMessageA(dialog, WM_COMMAND, wParam, lParam) : 0;
}

void FrameWindow::OnInitMenu(HMENU menu) {
    QuilloClient* client = owner_ ? owner_->Client() : nullptr;
    if (!client || !menu) return;
    // colourMode holds the menu id of the chosen colouring, so it is compared with each item's id
    // directly.
    CheckCommand(menu, IDM_COLOUR_STANDARD, client->colourMode == IDM_COLOUR_STANDARD);
    CheckCommand(menu, IDM_COLOUR_OBJECT, client->colourMode == IDM_COLOUR_OBJECT);
    CheckCommand(menu, IDM_COLOUR_MATERIAL, client->colourMode == IDM_COLOUR_MATERIAL);
    CheckCommand(menu, IDM_AUTO_ARRANGE, client->autoArrange);
    CheckCommand(menu, IDM_DOUBLE_BUFFER, client->doubleBuffer);
    CheckCommand(menu, IDM_MATERIAL_NAMES, client->showMaterialNames);
    CheckCommand(menu, IDM_KEEP_FOLDS, client->keepFolds);
    // owner_ needs no test here, since the client was reached through it.
    CheckCommand(menu, IDM_OVERVIEW, owner_->OverviewOn());
    RefreshNamedSelections(menu);
}

// Each opening lists the host's current sets; the previous opening's items go first.
void FrameWindow::RefreshNamedSelections(HMENU menu) {
    // GetSubMenu answers null for a position without a sub-menu, and the one test below covers
    // both steps.
    HMENU named = GetSubMenu(GetSubMenu(menu, SELECT_MENU), NAMED_SELECTIONS_ITEM);
    if (!named || !host_) return;
    // Counted once, before the first set is appended; a later count would take sets for resource
    // items, and they would never be removed.
    if (namedSelectionBaseCount_ < 0) namedSelectionBaseCount_ = GetMenuItemCount(named);
    ListNamedSelectionItems(named, namedSelectionBaseCount_, host_);
}

// The automation's export: the picture written to the path the data holds, no dialog.
LRESULT FrameWindow::OnCopyData(const COPYDATASTRUCT* data) {
    // A null pointer passes only with a length of 0, from which a string can still be built.
    if (!owner_ || !data || data->dwData != QUILLO_COPYDATA_EXPORT || (!data->lpData && data->cbData)) return 0;
    std::string path(static_cast<const char*>(data->lpData), data->cbData);
    // The sender may count the terminator or not: "a.bmp" sent as 6 bytes or as 5 gives the same
    // path.
    if (!path.empty() && path.back() == '\0') path.pop_back();
    const ExportOutcome outcome = ExportPicture(*owner_, path);
    if (!outcome.written) DebugPrint("\n" QUILLO_EXPORT_MARKER "%s\n", outcome.error.c_str());
    // The sender gets this as the result of its SendMessage; the reason for a failure goes only to
    // the trace.
    return outcome.written ? 1 : 0;
}

// The wheel's position is in screen coordinates, so it can be passed to another window
// unconverted.
void FrameWindow::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    QuilloClient* client = owner_ ? owner_->Client() : nullptr;
    if (client && client->ClientWindow()) SendMessageA(client->ClientWindow(), WM_MOUSEWHEEL, wParam, lParam);
}

// The edge being dragged stops where the minimum size is reached.
void FrameWindow::EnforceMinimumSize(WPARAM edge, RECT& proposed) {
    const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    // The dragged edge gives way, as moving the opposite one would push the window along. Dragging
    // the left edge to 400 with the right at 500 leaves 100, so left becomes 350. A corner drag
    // can need both this correction and the one for height.
    if (proposed.right - proposed.left < MIN_WIDTH) {
        if (left)
            proposed.left = proposed.right - MIN_WIDTH;
        else
            proposed.right = proposed.left + MIN_WIDTH;
    }
    if (proposed.bottom - proposed.top < MIN_HEIGHT) {
        if (top)
            proposed.top = proposed.bottom - MIN_HEIGHT;
        else
            proposed.bottom = proposed.top + MIN_HEIGHT;
    }
}

}  // namespace quillo
