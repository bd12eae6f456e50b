// The stand-in diagram window of the automation tests.
#include "FakeDiagram.h"

#include "DialogTemplate.h"

#include <CustomControls.h>
#include <Diagnostics.h>
#include <commctrl.h>

namespace automationtest {

namespace {

// A real set of windows acts as the diagram: a frame, a toolbar window and a client area. The
// static window procedures find the object through this shared pointer, which the constructor sets
// before it creates a window and the destructor clears after destroying them. Menu commands,
// accelerator keys and toolbar clicks meet at the toolbar window, whose procedure hands them to
// Dispatch to be logged and acted on. The boxes, sheets and menus opened from there are modal, so
// the sender waits until something answers them. Tests then read the results from the public
// fields.
FakeDiagram* current = nullptr;  // one stand-in at a time

constexpr int kToolbarHeight = 30;
constexpr int kAlwaysMoveChildren = IDC_ALWAYS_MOVE_CHILDREN;
// First radio id of the create, link, delete and group rows; the delete row has no 1.
constexpr WORD kRowFirst[] = {IDC_CREATE_ARRANGE_OFF, IDC_LINK_ARRANGE_OFF, IDC_DELETE_ARRANGE_OFF, IDC_GROUP_ARRANGE_OFF};

// A null name yields the running executable's handle. Classes are registered and windows created
// with the same handle, which is how the class names are found.
HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

void RegisterClass(const char* name, WNDPROC procedure, UINT style) {
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Module();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HMENU BuildFrameMenu() {
    HMENU bar = CreateMenu();
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, IDM_AUTO_ARRANGE, "Auto Arrange");
    AppendMenuA(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(view, MF_STRING, IDM_ARRANGE_HORIZONTAL, "Horizontal");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    HMENU test = CreatePopupMenu();
    AppendMenuA(test, MF_STRING, IDM_TEST, "Test");
    AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(test), "Test");
    return bar;
}

// Gives the checked button's offset in its row: with 1022 checked, row 1 starts at 1020 and the
// result is 2. An id without a control reads as unchecked, so the gap in the delete row needs no
// special case; -1 means that nothing is checked.
int CheckedValue(HWND page, int row) {
    for (int v = 0; v < 5; ++v)
        if (IsDlgButtonChecked(page, kRowFirst[row] + v) == BST_CHECKED)
            return v;
    return -1;
}

}  // namespace

FakeDiagram::FakeDiagram() {
    static const bool classes = [] {
        RegisterClass("QuilloView", FrameProc, CS_DBLCLKS);
        RegisterClass("QuilloClient", ClientProc, CS_DBLCLKS);
        RegisterClass("FakeToolbarDialog", ToolbarWindowProc, 0);
        InitCustomControls(Module());
        return true;
    }();
    (void)classes;
    current = this;
    ACCEL keys[] = {{FVIRTKEY, 'A', IDM_ARRANGE_HORIZONTAL}, {FVIRTKEY | FCONTROL, 'V', IDM_TOGGLE_VIEW}};
    accelerators_.reset(CreateAcceleratorTableA(keys, 2));
    frame = CreateWindowExA(0, "QuilloView", "Quillo View", WS_OVERLAPPEDWINDOW, 100, 100, 600, 400, nullptr,
                            BuildFrameMenu(), Module(), nullptr);
    toolbarWindow = CreateWindowExA(0, "FakeToolbarDialog", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, kToolbarHeight,
                                    frame, nullptr, Module(), nullptr);
    toolbar = CreateWindowExA(0, CUSTTOOLBAR_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 28, toolbarWindow,
                              reinterpret_cast<HMENU>(1026), Module(), nullptr);
    client = CreateWindowExA(0, "QuilloClient", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0,
                             kToolbarHeight, 600, 300, frame, nullptr, Module(), nullptr);
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 999, 100, 250, 0};
    SetScrollInfo(client, SB_HORZ, &info, FALSE);
    info.nPos = 40;
    SetScrollInfo(client, SB_VERT, &info, FALSE);
    FillToolbar();
    RECT area;
    GetClientRect(frame, &area);
    LayOut(area.right, area.bottom);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
}

FakeDiagram::~FakeDiagram() {
    // Destroying the frame destroys its child windows too, while current still points here for the
    // messages this sends. The image list goes afterwards, when the toolbar no longer draws from
    // it.
    DestroyWindow(frame);
    if (images_)
        ImageList_Destroy(images_);
    current = nullptr;
}

std::vector<UINT> FakeDiagram::InputMessages() const {
    std::vector<UINT> messages;
    for (const RecordedInput& r : input)
        messages.push_back(r.message);
    return messages;
}

void FakeDiagram::FillToolbar() {
    images_ = ImageList_Create(16, 15, ILC_COLOR24, 4, 1);
    hostutil::UniqueBitmap strip;
    {
        hostutil::WindowDc screen(nullptr);
        strip = hostutil::MakeCompatibleBitmap(screen.get(), 64, 15);
    }
    ImageList_Add(images_, strip.get(), nullptr);

    ICustToolbar* bar = GetICustToolbar(toolbar);
    bar->SetImage(images_);
    bar->AddTool(ToolButtonItem(TOOL_CHECK_BUTTON, 0, 0, 1, 1, 16, 15, 22, 22, IDM_SELECT), -1);
    bar->AddTool(ToolSeparatorItem(6), -1);
    bar->AddTool(ToolButtonItem(TOOL_PUSH_BUTTON, 2, 2, 3, 3, 16, 15, 22, 22, IDM_ZOOM_EXTENTS), -1);
    bar->AddTool(ToolButtonItem(TOOL_CHECK_BUTTON, 1, 1, 1, 1, 16, 15, 22, 22, IDM_FILTER_LIGHTS), -1);
    if (ICustButton* zoom = bar->GetICustButton(IDM_ZOOM_EXTENTS)) {
        const ToolImages faces[] = {{2, 2, 3, 3}, {3, 3, 2, 2}};
        zoom->SetFlyOff(2, faces, 300, 0, FLY_DOWN, 1);
        ReleaseICustButton(zoom);
    }
    if (ICustButton* lights = bar->GetICustButton(IDM_FILTER_LIGHTS)) {
        lights->SetPressed(1);
        lights->SetRightClickNotify(1);
        ReleaseICustButton(lights);
    }
    ReleaseICustToolbar(bar);
}

void FakeDiagram::LayOut(int width, int height) {
    MoveWindow(toolbarWindow, 0, 0, width, kToolbarHeight, TRUE);
    MoveWindow(toolbar, 0, 0, width, 28, TRUE);
    MoveWindow(client, 0, kToolbarHeight, width, height - kToolbarHeight, TRUE);
}

LRESULT CALLBACK FakeDiagram::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current || window != current->frame)
        return DefWindowProcA(window, message, wParam, lParam);
    return current->OnFrameMessage(message, wParam, lParam);
}

LRESULT CALLBACK FakeDiagram::ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current || window != current->client)
        return DefWindowProcA(window, message, wParam, lParam);
    return current->OnClientMessage(message, wParam, lParam);
}

// The low word is the command id and the high word says where it came from: 0 for a menu item, 1
// for an accelerator, otherwise the control's notification code. Pressing A is therefore logged as
// (kHorizontal, 1).
LRESULT CALLBACK FakeDiagram::ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (current && window == current->toolbarWindow && message == WM_COMMAND) {
        current->Dispatch(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT FakeDiagram::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SIZING: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        ++sizingCalls;
        if (r->right - r->left < 150)
            r->right = r->left + 150;
        if (r->bottom - r->top < 75)
            r->bottom = r->top + 75;
        return TRUE;
    }
    case WM_CLOSE:
        ShowWindow(frame, SW_HIDE);
        MessageBoxA(frame, kHiddenText, "Info", MB_ICONINFORMATION);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        MSG msg = {frame, message, wParam, lParam, 0, {0, 0}};
        TranslateAcceleratorA(toolbarWindow, accelerators_.get(), &msg);
        return 0;
    }
    case WM_COMMAND:
        return SendMessageA(toolbarWindow, WM_COMMAND, wParam, lParam);
    case WM_INITMENU:
        CheckMenuItem(reinterpret_cast<HMENU>(wParam), IDM_AUTO_ARRANGE,
                      MF_BYCOMMAND | (autoArrange ? MF_CHECKED : MF_UNCHECKED));
        break;
    case WM_MOUSEWHEEL:
        SendMessageA(client, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT FakeDiagram::OnClientMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the switch, so a right click is on record while its menu is still open. The
    // key functions return a negative value while the key is down; the asynchronous one reads the
    // key as it is now, the other as of the thread's last input message.
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSEWHEEL)
        input.push_back({message, wParam, lParam, GetAsyncKeyState(VK_CONTROL) < 0, GetKeyState(VK_SPACE) < 0});
    switch (message) {
    case WM_PAINT:
        PaintClient();
        return 0;
    case WM_RBUTTONUP:
        ShowContextMenu();
        return 0;
    }
    return DefWindowProcA(client, message, wParam, lParam);
}

void FakeDiagram::PaintClient() {
    hostutil::PaintDc paint(client);
    RECT area;
    GetClientRect(client, &area);
    hostutil::UniqueBrush green = hostutil::MakeSolidBrush(RGB(10, 200, 30));
    FillRect(paint.get(), &area, green.get());
    // FillRect leaves out the right and bottom edges, so blue covers pixels 5 to 14 both ways and
    // pixel (15, 15) is still green. The square has to be drawn after the background.
    RECT square = {5, 5, 15, 15};
    hostutil::UniqueBrush blue = hostutil::MakeSolidBrush(RGB(0, 0, 255));
    FillRect(paint.get(), &square, blue.get());
}

void FakeDiagram::ShowContextMenu() {
    hostutil::UniqueMenu menu = hostutil::MakePopupMenu();
    AppendMenuA(menu.get(), MF_STRING, kContextSelect, "Select");
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu.get(), MF_STRING, kContextHide, "&Hide");
    AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, kContextUnhide, "Unhide");
    HMENU group = CreatePopupMenu();  // owned by the menu once appended
    AppendMenuA(group, MF_STRING, kContextUngroup, "Ungroup");
    AppendMenuA(group, MF_STRING, kContextOpen, "Open");
    AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(group), "Group");
    POINT at;
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the chosen id the return value and no WM_COMMAND is sent, so menu
    // choices do not show up in commands. A dismissed menu gives 0, unlike the initial -1.
    contextChoice = TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, client, nullptr);
}

void FakeDiagram::Dispatch(WORD id, WORD notification) {
    commands.emplace_back(id, notification);
    switch (id) {
    case IDM_TEST: {
        const std::string report = "\nQUILLO_VIEW_JSON " + viewReport + "\n";
        DebugPrint("%s", report.c_str());
        MessageBoxA(toolbarWindow, "Test OK", "Testing", MB_OK);
        break;
    }
    case IDM_OPTIONS:
        ShowOptions();
        break;
    case IDM_ABOUT:
        ShowAbout();
        break;
    case IDM_FILTER_LIGHTS:
        if (notification == BN_RIGHTCLICK)
            ShowContextMenu();
        break;
    case IDM_TOGGLE_VIEW:
        ShowWindow(frame, IsWindowVisible(frame) ? SW_HIDE : SW_SHOW);
        break;
    }
}

INT_PTR CALLBACK FakeDiagram::ArrangePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current)
        return FALSE;
    AppliedOptions& o = current->options;
    switch (message) {
    case WM_INITDIALOG: {
        const int values[] = {o.createArrange, o.linkArrange, o.deleteArrange, o.groupArrange};
        for (int row = 0; row < 4; ++row)
            CheckRadioButton(page, kRowFirst[row], kRowFirst[row] + 4, kRowFirst[row] + values[row]);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) >= IDC_CREATE_ARRANGE_OFF && LOWORD(wParam) <= IDC_GROUP_ARRANGE_OFF + 4)
            SendMessageA(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(PSN_APPLY)) {
            o.createArrange = CheckedValue(page, 0);
            o.linkArrange = CheckedValue(page, 1);
            o.deleteArrange = CheckedValue(page, 2);
            o.groupArrange = CheckedValue(page, 3);
            ++o.applies;
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK FakeDiagram::NavigationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!current)
        return FALSE;
    AppliedOptions& o = current->options;
    switch (message) {
    case WM_INITDIALOG:
        CheckDlgButton(page, kAlwaysMoveChildren, o.alwaysMoveChildren ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kAlwaysMoveChildren)
            SendMessageA(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        return TRUE;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(PSN_APPLY)) {
            o.alwaysMoveChildren = IsDlgButtonChecked(page, kAlwaysMoveChildren) == BST_CHECKED;
            ++o.applies;
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void FakeDiagram::ShowOptions() {
    DialogTemplate arrange("Auto Arrange", WS_CHILD | WS_CAPTION, 254, 106);
    for (int row = 0; row < 4; ++row) {
        for (int v = 0; v < 5; ++v) {
            if (row == 2 && v == 1)
                continue;
            // WS_GROUP on the first button of a row starts a new group, so checking one button
            // clears only its own row. The group row is disabled, so a user cannot change it and
            // applying stores the value it was opened with.
            const DWORD style = BS_AUTORADIOBUTTON | (v == 0 ? WS_GROUP : 0) | (row == 3 ? WS_DISABLED : 0);
            arrange.AddButton(std::to_string(v), static_cast<WORD>(kRowFirst[row] + v), style,
                              static_cast<short>(77 + 33 * v), static_cast<short>(35 + 15 * row), 28, 8);
        }
    }
    DialogTemplate navigation("Navigation", WS_CHILD | WS_CAPTION, 186, 95);
    navigation.AddButton("Always move children", kAlwaysMoveChildren, BS_AUTOCHECKBOX, 13, 19, 84, 10);

    PROPSHEETPAGEA pages[2] = {};
    const DialogTemplate* templates[] = {&arrange, &navigation};
    DLGPROC procedures[] = {ArrangePageProc, NavigationPageProc};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DLGINDIRECT;
        pages[i].hInstance = Module();
        // The pages keep only pointers to the templates, so both must outlive the PropertySheetA
        // call; as locals of this method they do.
        pages[i].pResource = templates[i]->Get();
        pages[i].pfnDlgProc = procedures[i];
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    // This flag says that ppsp is an array of page structures and not of page handles. Without the
    // modeless flag the call returns only when the sheet is closed, with the options already
    // stored.
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = client;
    header.hInstance = Module();
    header.pszCaption = "QuilloView Options";
    header.nPages = 2;
    header.ppsp = pages;
    PropertySheetA(&header);
}

INT_PTR CALLBACK FakeDiagram::AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    // Esc and the caption's close button also arrive as IDCANCEL, so aboutResult tells those apart
    // from OK.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void FakeDiagram::ShowAbout() {
    DialogTemplate about(kAboutCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 80);
    about.AddStatic("QuilloView Beta2", 10, 10, 180, 10);
    about.AddButton("OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 75, 55, 50, 14);
    aboutResult = static_cast<int>(DialogBoxIndirectParamA(Module(), about.Get(), frame, AboutProc, 0));
}

}  // namespace automationtest
