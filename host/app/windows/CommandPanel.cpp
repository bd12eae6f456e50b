// The command panel: utilities list, "Close" and the scrolling page area.
#include "windows/CommandPanel.h"

#include <windowsx.h>
#include <algorithm>

namespace scenehost {

namespace {

// Shows a list of utilities and a Close button above a scrolling area where titled dialog pages
// are stacked. The user's choices go out through the callbacks; pages come and go through AddPage
// and RemovePage. Scrolling, resizing and changes to the pages end in ScrollTo, which limits
// scroll_, places the pages and then sets the scroll bar, so the three stay in step. Create has to
// succeed first, since the other methods work on the windows it makes.
constexpr const char* kPanelClass = "SceneHostCommandPanel";
constexpr const char* kPageAreaClass = "SceneHostPanelPages";
constexpr int kListId = 101;
constexpr int kCloseId = 102;
constexpr int kMargin = 4;
constexpr int kLabelHeight = 16;
constexpr int kListHeight = 96;
constexpr int kButtonHeight = 22;
constexpr int kTitleHeight = 18;
constexpr int kWheelStep = 40;
constexpr UINT kCloseRequest = WM_APP + 1;

// The 10 by 10 size is a placeholder: OnSize places the panel's own controls, LayoutPages the page
// titles.
HWND MakeChild(const char* cls, const char* text, DWORD style, HWND parent, int id, HFONT font) {
    HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (w && font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

// The page area only clips the pages; its scroll bar and wheel belong to the panel.
LRESULT CALLBACK PageAreaProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL || message == WM_MOUSEWHEEL)
        return SendMessageA(GetParent(window), message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterPageArea() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // The class stays registered for the process, so a later panel finds it here and does not
    // register it twice.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), kPageAreaClass, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &PageAreaProcedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPageAreaClass;
    return RegisterClassExA(&wc) != 0;
}

}  // namespace

bool CommandPanel::Create(HWND parent, int controlId, HFONT font, Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    font_ = font;
    if (!RegisterClassOnce(kPanelClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0) || !RegisterPageArea())
        return false;
    if (!CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 400, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleA(nullptr), this))
        return false;
    label_ = MakeChild("STATIC", "Utilities", SS_LEFT, window_, -1, font_);
    list_ = MakeChild("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, window_,
                      kListId, font_);
    // Starts disabled, as no utility is open yet; ShowOpenUtility enables it.
    closeButton_ = MakeChild("BUTTON", "Close", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, window_, kCloseId, font_);
    pageArea_ = CreateWindowExA(0, kPageAreaClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, 0, 0,
                                10, 10, window_, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The children were made after the panel and still have their placeholder sizes, so they are
    // laid out once by hand.
    OnSize();
    return list_ && closeButton_ && pageArea_;
}

void CommandPanel::SetUtilityNames(const std::vector<std::string>& names) {
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& n : names) SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
}

void CommandPanel::ShowOpenUtility(const std::string& name) {
    // The -1 searches the list from its start; an empty name means that no utility is open and
    // clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not call
    // chooseUtility back.
    LRESULT index = name.empty() ? LB_ERR
                                 : SendMessageA(list_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(list_, LB_SETCURSEL, index == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
    // Follows the name, not the list: a utility the list does not hold can still be closed.
    EnableWindow(closeButton_, !name.empty());
}

LRESULT CommandPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: OnSize(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case kCloseRequest:
        if (callbacks_.closeUtility) callbacks_.closeUtility();
        return 0;
    default: return Default(message, wParam, lParam);
    }
}

void CommandPanel::OnCommand(int id, int code) {
    if (id == kListId && code == LBN_SELCHANGE && callbacks_.chooseUtility) {
        LRESULT index = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR) return;
        char name[256] = "";
        // The length leaves out the terminating NUL, so at most 255 characters are fetched into
        // the 256 bytes.
        if (SendMessageA(list_, LB_GETTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof name))
            SendMessageA(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
        callbacks_.chooseUtility(name);
    } else if (id == kCloseId && code == BN_CLICKED && callbacks_.closeUtility) {
        callbacks_.closeUtility();
    }
}

// 4 + 16 + 96 + 4 + 22 + 4 = 146, the y that OnSize reaches for the page area; the two must change
// together.
int CommandPanel::AreaTop() const { return kMargin + kLabelHeight + kListHeight + kMargin + kButtonHeight + kMargin; }

int CommandPanel::AreaHeight() const {
    RECT r;
    GetClientRect(pageArea_, &r);
    return r.bottom;
}

void CommandPanel::OnSize() {
    RECT r;
    GetClientRect(window_, &r);
    const int width = std::max(0, static_cast<int>(r.right) - 2 * kMargin);
    int y = kMargin;
    MoveWindow(label_, kMargin, y, width, kLabelHeight, TRUE);
    y += kLabelHeight;
    MoveWindow(list_, kMargin, y, width, kListHeight, TRUE);
    y += kListHeight + kMargin;
    MoveWindow(closeButton_, kMargin, y, width, kButtonHeight, TRUE);
    y += kButtonHeight + kMargin;
    // The area has no side margins and takes the height that is left: a panel 400 high gives it
    // 400 - 146 = 254.
    MoveWindow(pageArea_, 0, y, r.right, std::max(0, static_cast<int>(r.bottom) - y), TRUE);
    // A taller area lowers the scroll limit, so the old position is put through the clamp again.
    ScrollTo(scroll_);
}

// Pages keep their own heights, so these are measured: pages of 100 and 50 give (18 + 100 + 4) +
// (18 + 50 + 4) = 194. LayoutPages must advance by the same amounts, or the scroll limit no longer
// fits the content.
int CommandPanel::ContentHeight() const {
    int h = 0;
    for (const Page& p : pages_) {
        RECT r;
        GetWindowRect(p.page, &r);
        h += kTitleHeight + (r.bottom - r.top) + kMargin;
    }
    return h;
}

void CommandPanel::LayoutPages() {
    RECT area;
    GetClientRect(pageArea_, &area);
    int y = -scroll_;
    for (const Page& p : pages_) {
        RECT r;
        GetWindowRect(p.page, &r);
        MoveWindow(p.title, kMargin, y, std::max(0, static_cast<int>(area.right) - 2 * kMargin), kTitleHeight, TRUE);
        y += kTitleHeight;
        SetWindowPos(p.page, nullptr, 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        y += (r.bottom - r.top) + kMargin;
    }
}

void CommandPanel::UpdateScrollBar() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range includes its last value, so a content of 194 gives 193. With an area of 150 the
    // bar then stops at 193 - 150 + 1 = 44, the limit that ScrollTo computes.
    si.nMax = std::max(0, ContentHeight() - 1);
    si.nPage = static_cast<UINT>(AreaHeight());
    si.nPos = scroll_;
    SetScrollInfo(pageArea_, SB_VERT, &si, TRUE);
}

void CommandPanel::ScrollTo(int position) {
    const int limit = std::max(0, ContentHeight() - AreaHeight());
    scroll_ = std::clamp(position, 0, limit);
    LayoutPages();
    UpdateScrollBar();
}

void CommandPanel::OnVScroll(int request) {
    switch (request) {
    case SB_LINEUP: ScrollTo(scroll_ - kWheelStep / 2); break;
    case SB_LINEDOWN: ScrollTo(scroll_ + kWheelStep / 2); break;
    case SB_PAGEUP: ScrollTo(scroll_ - AreaHeight()); break;
    case SB_PAGEDOWN: ScrollTo(scroll_ + AreaHeight()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        // The message itself carries just 16 bits of the thumb's position; nTrackPos has the full
        // value.
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(pageArea_, SB_VERT, &si);
        ScrollTo(si.nTrackPos);
        break;
    }
    default: break;
    }
}

// A notch (120) moves 40 pixels, up for a positive delta. Multiplying first keeps parts of a
// notch: 30 gives 10 pixels.
void CommandPanel::OnMouseWheel(int delta) { ScrollTo(scroll_ - delta * kWheelStep / WHEEL_DELTA); }

HWND CommandPanel::AddPage(HINSTANCE module, int dialogId, DLGPROC procedure, const char* title, LPARAM param) {
    // WM_INITDIALOG runs inside this call, before the page is in pages_, so TitleOf finds nothing
    // for it yet.
    HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(dialogId), pageArea_, procedure, param);
    if (!page) return nullptr;
    // A page is always a child of the panel, whatever style its template has.
    LONG_PTR style = GetWindowLongPtrA(page, GWL_STYLE);
    if (!(style & WS_CHILD)) {
        // The style changes before SetParent, as Win32 asks when a popup becomes a child.
        SetWindowLongPtrA(page, GWL_STYLE, (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) | WS_CHILD);
        SetParent(page, pageArea_);
    }
    HWND caption = MakeChild("STATIC", title ? title : "", SS_CENTER | SS_SUNKEN, pageArea_, -1, font_);
    pages_.push_back({caption, page});
    // Places the new page below the others before it is shown, keeping the scroll position.
    ScrollTo(scroll_);
    ShowWindow(page, SW_SHOW);
    return page;
}

void CommandPanel::RemovePage(HWND page) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.page == page; });
    if (it == pages_.end()) return;
    Page removed = *it;
    // The entry goes before its windows: if destroying them leads back here for the same page, the
    // search finds nothing and returns.
    pages_.erase(it);
    DestroyWindow(removed.title);
    // The page may already have been destroyed elsewhere.
    if (IsWindow(removed.page)) DestroyWindow(removed.page);
    // The drag may have begun on this page, whose button-up message would then not arrive.
    dragging_ = false;
    ScrollTo(scroll_);
}

void CommandPanel::RemoveAllPages() {
    while (!pages_.empty()) RemovePage(pages_.back().page);
}

// A copy of the handles, so a caller can remove pages while going through it.
std::vector<HWND> CommandPanel::Pages() const {
    std::vector<HWND> result;
    for (const Page& p : pages_) result.push_back(p.page);
    return result;
}

HWND CommandPanel::TitleOf(HWND page) const {
    for (const Page& p : pages_)
        if (p.page == page) return p.title;
    return nullptr;
}

// A drag on a page's background scrolls the panel, as the host's command panel does.
void CommandPanel::PanelMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The window moves with the scrolling, so its client coordinates would shift under a still
    // pointer; screen coordinates do not.
    ClientToScreen(window, &pt);
    switch (message) {
    case WM_LBUTTONDOWN:
        dragging_ = true;
        dragY_ = pt.y;
        // Keeps the moves and the button-up coming when the pointer leaves the window.
        SetCapture(window);
        break;
    case WM_MOUSEMOVE:
        if (dragging_ && (wParam & MK_LBUTTON)) {
            // The content follows the pointer: from y 300 to 290 scroll_ grows by 10. dragY_ then
            // takes the new y, so the next move counts from there.
            ScrollTo(scroll_ - (pt.y - dragY_));
            dragY_ = pt.y;
        }
        break;
    case WM_LBUTTONUP:
        dragging_ = false;
        if (GetCapture() == window) ReleaseCapture();
        break;
    default: break;
    }
}

// For the message loop: true means that a page's dialog handling (Tab, arrows, Enter) has used the
// message, which must not be dispatched again.
bool CommandPanel::DialogMessage(MSG* msg) {
    for (const Page& p : pages_)
        if ((msg->hwnd == p.page || IsChild(p.page, msg->hwnd)) && IsDialogMessageA(p.page, msg)) return true;
    return false;
}

// Posted, not sent: the call returns at once and closeUtility runs later from the message loop, so
// a utility can ask for its own closing from inside its handlers.
void CommandPanel::PostCloseRequest() { PostMessageA(window_, kCloseRequest, 0, 0); }

}  // namespace scenehost
