// The custom toolbar control: item table and layout, mouse handling (clicks, right
// clicks, press and hold for fly-offs), tool tips asked of the parent, painting.
#include "CustToolbar.h"
#include "ControlClasses.h"
#include "ToolbarPainter.h"
#include "Diagnostics.h"
#include "hostutil/Win32Handles.h"
#include <cstring>
#include <utility>

namespace hostcore {

namespace {

constexpr int kMargin = 2;  // around the row of items
constexpr UINT_PTR kFlyOffTimer = 1;

// The coordinates are signed: while the mouse is captured, a point left of or above the client
// area is negative. A low word of 0xFFFB must read as -5, not 65531.
POINT PointFromLParam(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool IsButtonKind(ToolItemKind kind) { return kind == TOOL_CHECK_BUTTON || kind == TOOL_PUSH_BUTTON; }

// Any kind outside the known ones is stored as a separator, so the rest of the code can rely on a
// button kind having a button object and everything else having none.
ToolItemKind KnownKind(ToolItemKind kind) {
    return (IsButtonKind(kind) || kind == TOOL_CONTROL) ? kind : TOOL_SEPARATOR;
}

}  // namespace

// The window owns its object from WM_NCCREATE to WM_NCDESTROY. Nothing may unwind
// through USER32, hence the catch.
LRESULT CALLBACK CustToolbar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        // Created here and not in WM_CREATE, so the object exists for the rest of the creation
        // messages. If this throws, the catch below returns FALSE and CreateWindowEx fails.
        if (message == WM_NCCREATE) AttachObject(window, new CustToolbar(window));
        auto* toolbar = AttachedObject<CustToolbar>(window);
        // Messages that arrive before WM_NCCREATE or after the detachment below find no object and
        // take the default path.
        if (!toolbar) return DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // Detached before the delete, so that no later message can reach a freed object.
            AttachObject(window, nullptr);
            delete toolbar;
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return toolbar->Handle(message, wParam, lParam);
    } catch (...) {
        DebugPrint("\nscenehost: the toolbar control caught a fault (message %u)\n", message);
        return message == WM_NCCREATE ? FALSE : 0;
    }
}

// The class is checked first because the extra bytes of another class's window hold something
// else, or do not exist.
CustToolbar* CustToolbar::FromWindow(HWND window) {
    return IsToolbarWindow(window) ? AttachedObject<CustToolbar>(window) : nullptr;
}

LRESULT CustToolbar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: PaintContent(reinterpret_cast<HDC>(wParam)); return 0;
    // Reported as erased: painting covers the whole client area itself, and a separate erase would
    // only flicker.
    case WM_ERASEBKGND: return 1;
    // The layout does not depend on the window's size, so a resize only needs a repaint, for the
    // background and the bottom border.
    case WM_SIZE: InvalidateRect(window_, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(PointFromLParam(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointFromLParam(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(PointFromLParam(lParam)); return 0;
    case WM_RBUTTONUP: OnRButtonUp(PointFromLParam(lParam)); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE: OnCaptureLost(); return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND: OnCommand(wParam, lParam); return 0;
    // The tool tip asks in which character set to send its text requests.
    case WM_NOTIFYFORMAT: return NFR_ANSI;
    default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

void CustToolbar::OnCreate() {
    // Child controls paint themselves; the toolbar's paint must not cover them.
    SetWindowLongPtrA(window_, GWL_STYLE, GetWindowLongPtrA(window_, GWL_STYLE) | WS_CLIPCHILDREN);
    // If this fails, toolTip_ stays null and the methods that use it do nothing; the toolbar works
    // without tips.
    toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               ControlsModule(), nullptr);
}

void CustToolbar::OnDestroy() {
    flyOff_.Close();
    KillTimer(window_, kFlyOffTimer);
    // The member is cleared before the window goes, so messages sent during the destruction
    // already see no tool tip.
    if (toolTip_) DestroyWindow(std::exchange(toolTip_, nullptr));
}

// Only the handle is kept and the toolbar never destroys the list, so the caller must keep it
// alive while it is set here.
void CustToolbar::SetImages(HIMAGELIST images) {
    images_ = images;
    InvalidateRect(window_, nullptr, FALSE);
}

void CustToolbar::SetBottomBorder(bool on) {
    bottomBorder_ = on;
    InvalidateRect(window_, nullptr, FALSE);
}

// Inserts an item and brings everything that depends on positions up to date: the held button's
// index, the rectangles, the child windows and the tool tip's areas. Negative widths and heights
// count as 0.
void CustToolbar::AddTool(const ToolItem& item, int position) {
    auto entry = std::make_unique<ToolbarEntry>();
    entry->kind = KnownKind(item.kind);
    entry->id = item.id;
    entry->width = item.width > 0 ? item.width : 0;
    entry->height = item.height > 0 ? item.height : 0;
    if (IsButtonKind(entry->kind))
        entry->button = std::make_unique<ToolbarButton>(item.id, entry->kind == TOOL_CHECK_BUTTON, item.images);
    // A negative position or one past the end appends: with three entries, -1 and 7 both give 3.
    size_t at = (position < 0 || static_cast<size_t>(position) > entries_.size()) ? entries_.size()
                                                                                 : static_cast<size_t>(position);
    ToolbarEntry& added = **entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    // pressedEntry_ is an index, so an insertion at or before it moves it along: with entry 2
    // held, inserting at 1 makes it 3. The value -1 for no press is never raised.
    if (pressedEntry_ >= static_cast<int>(at)) ++pressedEntry_;
    // The layout comes before the control and the tool tip entry, since both take their place from
    // the entry's rectangle.
    Layout();
    if (added.kind == TOOL_CONTROL) CreateControl(added, item);
    AddToolTip(added);
    // The items right of the new one have moved, and the tool tip keeps its own copy of each
    // button's rectangle.
    UpdateToolTipRects();
    InvalidateRect(window_, nullptr, FALSE);
}

// Places the entries side by side without gaps. Widths of 8, 22 and 22 give left edges of 2, 10
// and 32. Existing child windows are moved along; the tool tip is not told here.
void CustToolbar::Layout() {
    int x = kMargin;
    for (auto& entry : entries_) {
        entry->rect = {x, kMargin, x + entry->width, kMargin + entry->height};
        if (entry->control)
            SetWindowPos(entry->control, nullptr, x, kMargin, entry->width, entry->height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        x += entry->width;
    }
}

void CustToolbar::CreateControl(ToolbarEntry& entry, const ToolItem& item) {
    // Without a class name the entry stays in the row and keeps its width, but has no window.
    if (!item.className) return;
    // A window cannot be both child and popup, so the item's style is forced to child. WS_VISIBLE
    // is not added: the control shows only if the item's style asks for it.
    DWORD style = (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
    // The toolbar's module is the one whose dialog holds it, where its classes live.
    auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    entry.control = CreateWindowExA(0, item.className, "", style, entry.rect.left, entry.rect.top, entry.width,
                                    entry.height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                                    module, nullptr);
    if (!entry.control) return;
    // The dialog's font until the owner of the toolbar gives the control its own.
    if (HWND parent = GetParent(window_))
        SendMessageA(entry.control, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
}

// Buttons are registered as rectangles of the toolbar under their command id, controls as whole
// windows under their handle. TTF_SUBCLASS lets the tool tip watch the mouse itself, so no mouse
// messages are relayed to it.
void CustToolbar::AddToolTip(const ToolbarEntry& entry) {
    if (!toolTip_ || entry.kind == TOOL_SEPARATOR) return;
    TTTOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = window_;
    // No text is stored; the tool tip asks for it with TTN_NEEDTEXT, which arrives in OnNotify.
    info.lpszText = LPSTR_TEXTCALLBACKA;
    if (entry.kind == TOOL_CONTROL) {
        if (!entry.control) return;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.uId = reinterpret_cast<UINT_PTR>(entry.control);
    } else {
        info.uFlags = TTF_SUBCLASS;
        info.uId = static_cast<UINT_PTR>(entry.id);
        info.rect = entry.rect;
    }
    SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CustToolbar::UpdateToolTipRects() {
    if (!toolTip_) return;
    for (const auto& entry : entries_) {
        // Controls are registered by window, and the tool tip follows the window's own position.
        if (!entry->button) continue;
        TTTOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = window_;
        info.uId = static_cast<UINT_PTR>(entry->id);
        info.rect = entry->rect;
        SendMessageA(toolTip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// Separators are skipped even if their id matches. With duplicate ids the first entry in the row
// wins.
ToolbarEntry* CustToolbar::FindEntry(int id) const {
    for (const auto& entry : entries_)
        if (entry->kind != TOOL_SEPARATOR && entry->id == id) return entry.get();
    return nullptr;
}

ToolbarButton* CustToolbar::FindButton(int id) const {
    ToolbarEntry* entry = FindEntry(id);
    return entry ? entry->button.get() : nullptr;
}

HWND CustToolbar::ItemWindow(int id) const {
    ToolbarEntry* entry = FindEntry(id);
    return entry ? entry->control : nullptr;
}

// Finds buttons only, disabled ones included, so callers test enabled themselves. PtInRect leaves
// out the right and bottom edges: where one button spans 2 to 24 and the next starts at 24, x = 24
// belongs to the second.
int CustToolbar::EntryAt(POINT point) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->button && PtInRect(&entries_[i]->rect, point)) return static_cast<int>(i);
    return -1;
}

// Sunk either lastingly, as a checked button, or for as long as it is held with the pointer over
// it. The entry must have a button.
bool CustToolbar::IsShownSunk(size_t index) const {
    return entries_[index]->button->pressed || (pressedEntry_ == static_cast<int>(index) && pressInside_);
}

void CustToolbar::InvalidateEntry(size_t index) {
    if (index < entries_.size()) InvalidateRect(window_, &entries_[index]->rect, FALSE);
}

void CustToolbar::ButtonChanged(int id) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->button && entries_[i]->id == id) InvalidateEntry(i);
}

void CustToolbar::SetCurrentFlyOff(int id, int face, bool notify) {
    ToolbarButton* button = FindButton(id);
    if (!button || !button->SetCurrentFlyOff(face)) return;
    ButtonChanged(id);
    if (notify) SendCommand(id, 0);
}

void CustToolbar::OnLButtonDown(POINT point) {
    flyOff_.Close();
    int index = EntryAt(point);
    if (index < 0 || !entries_[static_cast<size_t>(index)]->button->enabled) return;
    pressedEntry_ = index;
    pressInside_ = true;
    // With the capture, moves and the release arrive even when the pointer has left the toolbar,
    // so a press always finds its end.
    SetCapture(window_);
    InvalidateEntry(static_cast<size_t>(index));
    const ToolbarButton& button = *entries_[static_cast<size_t>(index)]->button;
    if (button.HasFlyOff()) SetTimer(window_, kFlyOffTimer, static_cast<UINT>(button.FlyOffDelay()), nullptr);
}

void CustToolbar::OnMouseMove(POINT point) {
    if (pressedEntry_ < 0) return;
    bool inside = PtInRect(&entries_[static_cast<size_t>(pressedEntry_)]->rect, point) != FALSE;
    // Repaints only when the pointer crosses the button's edge, not on every move.
    if (inside == pressInside_) return;
    pressInside_ = inside;
    InvalidateEntry(static_cast<size_t>(pressedEntry_));
}

void CustToolbar::OnLButtonUp(POINT point) {
    if (pressedEntry_ < 0) return;
    ToolbarEntry& entry = *entries_[static_cast<size_t>(pressedEntry_)];
    bool inside = PtInRect(&entry.rect, point) != FALSE;
    // The press ends before the click is reported, because the parent may open a dialog or destroy
    // the toolbar while handling the command. A release outside the button ends the press without
    // a click.
    EndPress();
    if (inside && entry.button->enabled) Click(*entry.button);
}

void CustToolbar::OnRButtonUp(POINT point) {
    int index = EntryAt(point);
    if (index < 0) return;
    const ToolbarButton& button = *entries_[static_cast<size_t>(index)]->button;
    if (button.enabled && button.rightClickNotify) SendCommand(button.Id(), BN_RIGHTCLICK);
}

// Held long enough: the press turns into the fly-off, which takes the capture over.
void CustToolbar::OnTimer(UINT_PTR timer) {
    if (timer != kFlyOffTimer) return;
    // Windows timers repeat; this one must fire once per press. If the pointer is outside the
    // button at this moment, this press opens no fly-off, even if the pointer comes back.
    KillTimer(window_, kFlyOffTimer);
    if (pressedEntry_ < 0 || !pressInside_) return;
    // Read before EndPress, which resets pressedEntry_.
    int id = entries_[static_cast<size_t>(pressedEntry_)]->id;
    EndPress();
    OpenFlyOff(id);
}

// Losing the capture to another window cancels the press without a click.
void CustToolbar::OnCaptureLost() {
    if (pressedEntry_ >= 0) EndPress();
}

// Clears the press before giving up the capture, whose loss comes back here.
void CustToolbar::EndPress() {
    KillTimer(window_, kFlyOffTimer);
    int index = std::exchange(pressedEntry_, -1);
    pressInside_ = false;
    // Released only if still held here; otherwise this would take the capture from the window that
    // has just gained it.
    if (GetCapture() == window_) ReleaseCapture();
    if (index >= 0) InvalidateEntry(static_cast<size_t>(index));
}

HWND CustToolbar::OpenFlyOff(int id) {
    flyOff_.Close();
    ToolbarEntry* entry = FindEntry(id);
    if (!entry || !entry->button || !entry->button->HasFlyOff() || !entry->button->enabled) return nullptr;
    RECT onScreen = entry->rect;
    // The popup is placed in screen coordinates; the rectangle is converted as its two corner
    // points.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    return flyOff_.Open(*entry->button, onScreen);
}

// Choosing a face is asking for the button with that face: a check button ends up
// pressed rather than toggled, so a face can be changed without switching it off.
void CustToolbar::FlyOffChosen(int id, int face) {
    // Closed first, so the popup is gone by the time the parent hears of the choice.
    flyOff_.Close();
    ToolbarButton* button = FindButton(id);
    if (!button || !button->enabled || !button->SetCurrentFlyOff(face)) return;
    if (button->IsCheck()) button->pressed = true;
    ButtonChanged(id);
    SendCommand(id, 0);
}

void CustToolbar::FlyOffCancelled() { flyOff_.Close(); }

void CustToolbar::Click(ToolbarButton& button) {
    // The state changes before the command is sent, so a parent that asks for it while handling
    // the command sees the new one.
    if (button.IsCheck()) button.pressed = !button.pressed;
    ButtonChanged(button.Id());
    SendCommand(button.Id(), 0);
}

// Always the last step of a handler: the parent may destroy the toolbar in response.
void CustToolbar::SendCommand(int id, WORD code) {
    // The id travels in the low word of wParam, so it must fit in 16 bits: 70000 would arrive as
    // 4464.
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window_));
}

// Passed on unchanged: lParam still names the child control, as if it sat directly in the parent.
void CustToolbar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HWND parent = GetParent(window_)) SendMessageA(parent, WM_COMMAND, wParam, lParam);
}

LRESULT CustToolbar::OnNotify(NMHDR* header) {
    if (!header) return 0;
    // The tool tip's own notifications stop here; only its request for text goes on to the parent.
    // Those of child controls are forwarded, and the parent's answer is returned to them.
    if (toolTip_ && header->hwndFrom == toolTip_) {
        if (header->code == TTN_NEEDTEXTA) ForwardToolTipRequest(reinterpret_cast<NMTTDISPINFOA*>(header));
        return 0;
    }
    HWND parent = GetParent(window_);
    return parent ? SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

// The parent answers by command id, also for control items whose tools the tool tip
// knows by window; its answer is copied back into the tool tip's own request.
void CustToolbar::ForwardToolTipRequest(NMTTDISPINFOA* info) {
    NMTTDISPINFOA request = *info;
    // Not every tool tip sets TTF_IDISHWND in its request, so the window is looked for.
    for (const auto& entry : entries_)
        if (entry->control && reinterpret_cast<UINT_PTR>(entry->control) == info->hdr.idFrom) {
            request.hdr.idFrom = static_cast<UINT_PTR>(entry->id);
            request.uFlags &= ~TTF_IDISHWND;
        }
    // The request starts out with an empty text, so a parent that does not answer leaves no stale
    // one.
    request.szText[0] = '\0';
    request.lpszText = request.szText;
    request.hinst = nullptr;
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));

    info->hinst = request.hinst;
    // Only the flag asking the tool tip to remember the text is taken from the answer; the other
    // flags stay as the tool tip set them.
    info->uFlags = (info->uFlags & ~TTF_DI_SETITEM) | (request.uFlags & TTF_DI_SETITEM);
    // A pointer to the parent's own string is handed on without copying, so that string must
    // outlive this call.
    if (request.lpszText && request.lpszText != LPSTR_TEXTCALLBACKA && request.lpszText != request.szText) {
        info->lpszText = request.lpszText;
        return;
    }
    // Text in the request's own buffer, or none (shown as no text).
    request.szText[sizeof(request.szText) - 1] = '\0';
    std::memcpy(info->szText, request.lpszText == request.szText ? request.szText : "", sizeof(info->szText));
    // The request is a local copy, so the tool tip has to be pointed at its own buffer.
    info->lpszText = info->szText;
}

void CustToolbar::OnPaint() {
    // Drawn into a memory bitmap and copied over in one step, to avoid flicker. Without the memory
    // DC or the bitmap it paints straight to the window.
    hostutil::PaintDc paint(window_);
    RECT client{};
    GetClientRect(window_, &client);
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(paint.get());
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(paint.get(), client.right, client.bottom);
    if (!memory || !bitmap) {
        PaintContent(paint.get());
        return;
    }
    // Declared after the DC and the bitmap, so it is destroyed before both.
    hostutil::SelectGuard selected(memory.get(), bitmap.get());
    PaintContent(memory.get());
    BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

// Also serves WM_PRINTCLIENT, so it draws only on the given DC. The background goes first and the
// border last, over the items. Control items are skipped, since their windows paint themselves.
void CustToolbar::PaintContent(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    PaintBackground(dc, client);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ToolbarEntry& entry = *entries_[i];
        if (entry.kind == TOOL_SEPARATOR) PaintSeparator(dc, entry.rect);
        else if (entry.button) PaintButton(dc, entry.rect, *entry.button, images_, {IsShownSunk(i), false});
    }
    if (bottomBorder_) PaintBottomBorder(dc, client);
}

}  // namespace hostcore
