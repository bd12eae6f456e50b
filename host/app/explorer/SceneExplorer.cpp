// The scene explorer pane: its window, drawing, scrolling and the click selection rules.
#include "explorer/SceneExplorer.h"

#include "hostutil/WideText.h"

#include <windowsx.h>
#include <algorithm>

using hostcore::HostNode;
using hostcore::Scene;

namespace scenehost {

namespace {

// Shows the scene's nodes as an indented list of rows and turns mouse clicks into scene selection.
// HandleMessage passes each window message to its handler; painting, hit testing and the rectangle
// methods all work from the row list in rows_, the scroll position in top_ and left_, and the
// cached row height, so what is drawn and what is clicked agree. Scrolling, resizing and folding
// go through ScrollTo, which clamps the position and updates the bars. Rebuild attaches the rows
// to the scene and Detach lets go of it.
constexpr const char* kClassName = "SceneHostExplorer";
constexpr int kIndent = 16;      // per level, and the width of a branch's button column
constexpr int kMargin = 2;       // left of the top level
constexpr int kButtonSize = 9;   // the square of a branch's button
constexpr int kLabelPad = 2;     // around a label's text
constexpr int kLabelAllowance = 300;  // beyond the deepest row, for the widest labels
constexpr int kWheelRows = 3;

// Used for both drawing and measuring, so the clickable width includes the suffixes; a node with
// both flags reads "Box01 (hidden) (frozen)".
std::string ItemLabel(HostNode* node) {
    std::string text = node->Name();
    if (node->IsHiddenFlag()) text += " (hidden)";
    if (node->IsFrozenFlag()) text += " (frozen)";
    return text;
}

// The order matters: a selected row lies on the highlight colour and needs its matching text
// colour, whatever its flags. Hidden wins over frozen.
COLORREF TextColour(HostNode* node) {
    if (node->IsSelected()) return GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (node->IsHiddenFlag()) return GetSysColor(COLOR_GRAYTEXT);
    if (node->IsFrozenFlag()) return RGB(0, 96, 192);
    return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace

SceneExplorer::~SceneExplorer() {
    rows_.Detach();
    // Destroyed in the body, because DestroyWindow sends messages at once and their handlers use
    // members that are gone after it.
    if (window_) DestroyWindow(window_);
}

bool SceneExplorer::Create(HWND parent, int controlId) {
    if (!RegisterClassOnce(kClassName, nullptr, 0)) return false;
    // For a child window the menu argument carries the control id. The size is only a start;
    // WM_SIZE brings the scroll bars into line with the real one.
    return CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL,
                           0, 0, 100, 100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                           GetModuleHandleA(nullptr), this) != nullptr;
}

void SceneExplorer::Rebuild() {
    rows_.Attach();
    // The old position belonged to the former rows, so the view starts at the top left.
    top_ = left_ = 0;
    Refresh();
}

void SceneExplorer::Detach() {
    rows_.Detach();
    Refresh();
}

void SceneExplorer::Refresh() {
    // No erasing is asked for, since PaintContent fills the background itself.
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

LRESULT SceneExplorer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    // The caller supplies the device context in wParam, so this draws without BeginPaint and
    // without the bitmap.
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window_, &client);
        PaintContent(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // the painter fills every pixel
    case WM_SIZE: OnSize(); return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The bold font and the row height are derived from the font; both are dropped here and
        // made again when next needed.
        boldFont_.reset();
        rowHeight_ = 0;
        if (LOWORD(lParam)) Refresh();
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so two quick clicks on a branch's button open and
    // fold it.
    case WM_LBUTTONDBLCLK: OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return Default(message, wParam, lParam);
    }
}

HFONT SceneExplorer::Font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The pane's font in bold, for the selected rows; made when first needed.
HFONT SceneExplorer::BoldFont() {
    // If the font can't be described or created, the plain font stands in, and a failed creation
    // is tried again at the next call.
    if (!boldFont_) {
        LOGFONTA font{};
        if (!GetObjectA(Font(), sizeof font, &font)) return Font();
        font.lfWeight = FW_BOLD;
        boldFont_.reset(CreateFontIndirectA(&font));
    }
    return boldFont_ ? boldFont_.get() : Font();
}

int SceneExplorer::RowHeight() {
    // Zero means not yet measured. A text height of 13 gives 16, the minimum, and 20 gives 23.
    if (rowHeight_ == 0) {
        hostutil::WindowDc dc(window_);
        hostutil::SelectGuard selected(dc.get(), Font());
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc.get(), &metrics);
        rowHeight_ = std::max(16, static_cast<int>(metrics.tmHeight) + 3);
    }
    return rowHeight_;
}

int SceneExplorer::VisibleRowCount() {
    RECT client;
    GetClientRect(window_, &client);
    // Counts whole rows only: 100 pixels at 16 a row give 6. At least 1, so that a tiny pane still
    // has a page to scroll by.
    return std::max(1, static_cast<int>(client.bottom) / RowHeight());
}

// Measures with the font now selected into the device context, so callers select the plain or bold
// one first. A text 40 pixels wide gives 44 with the padding.
int SceneExplorer::LabelWidth(HDC dc, const std::string& text) {
    const std::wstring wide = hostutil::WidenUtf8(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx + 2 * kLabelPad;
}

void SceneExplorer::OnSize() {
    // The position is unchanged but is clamped again: in a taller pane the last rows could
    // otherwise end above the bottom edge, and the page sizes have changed.
    ScrollTo(top_, left_);
}

void SceneExplorer::UpdateScrollBars() {
    RECT client;
    GetClientRect(window_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys out an unneeded bar where it would otherwise vanish and change the
    // client area.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    // The range includes its last value, so 50 rows run from 0 to 49.
    info.nMax = std::max(0, static_cast<int>(rows_.Rows().size()) - 1);
    info.nPage = static_cast<UINT>(VisibleRowCount());
    info.nPos = top_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    // A deepest level of 3 gives 2 + 4 * 16 + 300 = 366 pixels. ScrollTo uses the same sum for its
    // limit; change both together.
    info.nMax = kMargin + (rows_.DeepestRow() + 1) * kIndent + kLabelAllowance;
    info.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.right)));
    info.nPos = left_;
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
}

// Keeps the first row and the left edge within what there is to show.
void SceneExplorer::ScrollTo(int top, int left) {
    if (!window_) return;
    RECT client;
    GetClientRect(window_, &client);
    const int rows = static_cast<int>(rows_.Rows().size());
    const int width = kMargin + (rows_.DeepestRow() + 1) * kIndent + kLabelAllowance;
    // With 50 rows and 20 visible, top stays within 0 to 30. The inner max keeps the upper limit
    // from falling below 0, which std::clamp doesn't allow.
    top = std::clamp(top, 0, std::max(0, rows - VisibleRowCount()));
    left = std::clamp(left, 0, std::max(0, width - static_cast<int>(client.right)));
    const bool moved = top != top_ || left != left_;
    top_ = top;
    left_ = left;
    // Done even when the position stays put, since the number of rows or the pane's size may have
    // changed.
    UpdateScrollBars();
    // Only a real move repaints. PaintContent calls this method too, so an unconditional refresh
    // would make each paint ask for another.
    if (moved) Refresh();
}

void SceneExplorer::OnScroll(int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    const int line = bar == SB_VERT ? 1 : kIndent;
    const int page = static_cast<int>(std::max(1u, info.nPage));
    int pos = bar == SB_VERT ? top_ : left_;
    switch (request) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    // Taken from the scroll info because the position in the message itself has only 16 bits.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Beyond the last valid position; ScrollTo brings it back.
    case SB_BOTTOM: pos = info.nMax; break;
    default: return;
    }
    if (bar == SB_VERT)
        ScrollTo(pos, left_);
    else
        ScrollTo(top_, pos);
}

// One notch of 120 moves three rows, up for a positive delta. Multiplying before dividing lets a
// finer wheel's delta of 40 still move one row.
void SceneExplorer::OnWheel(int delta) { ScrollTo(top_ - delta * kWheelRows / WHEEL_DELTA, left_); }

RECT SceneExplorer::RowRect(int row) {
    RECT client;
    GetClientRect(window_, &client);
    const int h = RowHeight();
    // With top_ at 10 and rows of 16 pixels, row 12 spans 32 to 48; rows above the view get
    // negative positions.
    const int y = (row - top_) * h;
    return RECT{0, y, client.right, y + h};
}

// Covers the whole indent column and row height, so the target is larger than the drawn square. At
// depth 2, unscrolled, it runs from 34 to 50. A node without a row or without children gives false
// and leaves the rectangle alone.
bool SceneExplorer::ButtonRect(HostNode* node, RECT* rect) {
    const int row = rows_.RowOf(node);
    if (row < 0 || node->NumberOfChildren() == 0) return false;
    const RECT r = RowRect(row);
    const int x = kMargin + rows_.Rows()[static_cast<size_t>(row)].depth * kIndent - left_;
    *rect = RECT{x, r.top, x + kIndent, r.bottom};
    return true;
}

bool SceneExplorer::LabelRect(HostNode* node, RECT* rect) {
    const int row = rows_.RowOf(node);
    if (row < 0) return false;
    const RECT r = RowRect(row);
    const int x = kMargin + (rows_.Rows()[static_cast<size_t>(row)].depth + 1) * kIndent - left_;
    hostutil::WindowDc dc(window_);
    // Bold text is wider, so the width is measured in the font the row is drawn with.
    hostutil::SelectGuard selected(dc.get(), node->IsSelected() ? BoldFont() : Font());
    *rect = RECT{x, r.top, x + LabelWidth(dc.get(), ItemLabel(node)), r.bottom};
    return true;
}

SceneExplorer::Hit SceneExplorer::HitTest(int x, int y) {
    Hit hit;
    const int h = RowHeight();
    // Must come before the division, which rounds towards zero: -5 / 16 is 0 and would hit the
    // first visible row.
    if (y < 0) return hit;
    const size_t row = static_cast<size_t>(top_ + y / h);
    const std::vector<SceneExplorerRows::Row>& rows = rows_.Rows();
    if (row >= rows.size()) return hit;
    HostNode* node = rows[row].node;
    RECT button{}, label{};
    // The right edge is excluded here and is where the label begins, so no point belongs to both.
    if (ButtonRect(node, &button) && x >= button.left && x < button.right) {
        hit.node = node;
        hit.onButton = true;
    } else if (LabelRect(node, &label) && x >= label.left && x < label.right) {
        hit.node = node;
        hit.onLabel = true;
    }
    return hit;
}

std::string SceneExplorer::ItemText(HostNode* node) { return rows_.RowOf(node) < 0 ? std::string() : ItemLabel(node); }

// What the pane shows: painted into a bitmap, the row's label lies on the highlight colour.
bool SceneExplorer::ItemShownSelected(HostNode* node) {
    RECT label{}, client{};
    if (!window_ || !LabelRect(node, &label)) return false;
    GetClientRect(window_, &client);
    hostutil::WindowDc screen(window_);
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(screen.get());
    // Made from the window's device context: a new memory one holds a monochrome bitmap, and a
    // bitmap compatible with that would have no colours.
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(screen.get(), client.right, client.bottom);
    if (!memory || !bitmap) return false;
    hostutil::SelectGuard selected(memory.get(), bitmap.get());
    PaintContent(memory.get(), client);
    // The highlight is rounded to what the bitmap can hold, as the painted pixels are, so the
    // comparison holds at low colour depths.
    const COLORREF highlight = GetNearestColor(memory.get(), GetSysColor(COLOR_HIGHLIGHT));
    // One pixel in from the left lies in the label's padding, ahead of the text, so no letter
    // covers it. For a point outside the bitmap GetPixel returns CLR_INVALID, and a row out of
    // view counts as not shown.
    return GetPixel(memory.get(), label.left + 1, (label.top + label.bottom) / 2) == highlight;
}

bool SceneExplorer::Expand(HostNode* node) {
    if (rows_.RowOf(node) < 0) return false;
    rows_.SetOpen(node, true);
    ScrollTo(top_, left_);
    // Needed besides ScrollTo, which repaints only when the position moves, while the rows below
    // the branch have shifted.
    Refresh();
    return true;
}

void SceneExplorer::Collapse(HostNode* node) {
    rows_.SetOpen(node, false);
    // Folding can leave the view past the end: with top_ at 30 and 20 rows visible, a drop from 50
    // rows to 25 brings it back to 5.
    ScrollTo(top_, left_);
    Refresh();
}

void SceneExplorer::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (dc) {
        RECT client;
        GetClientRect(window_, &client);
        // Into a bitmap first, so that a repaint never shows a half-drawn pane.
        hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(dc);
        hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(dc, client.right, client.bottom);
        if (memory && bitmap) {
            hostutil::SelectGuard selected(memory.get(), bitmap.get());
            PaintContent(memory.get(), client);
            // The whole pane is painted in memory, but only the invalid rectangle is copied to the
            // screen.
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, memory.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        } else {
            // Without a bitmap the pane is drawn straight to the window, so it may flicker but
            // still shows its rows.
            PaintContent(dc, client);
        }
    }
    EndPaint(window_, &ps);
}

void SceneExplorer::PaintContent(HDC dc, const RECT& area) {
    // The rows as the scene is now: the scroll position may have to come back within them.
    const std::vector<SceneExplorerRows::Row>& rows = rows_.Rows();
    if (window_) ScrollTo(top_, left_);
    hostutil::UniqueBrush background(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    FillRect(dc, &area, background.get());
    hostutil::UniqueBrush highlight(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT)));
    hostutil::UniquePen line(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT)));
    hostutil::SelectGuard pen(dc, line.get());
    hostutil::SelectGuard font(dc, Font());
    // Otherwise the text would paint its own background over the highlight.
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const int h = RowHeight();
    const int first = top_ + std::max(0, static_cast<int>(area.top) / h);
    // The end is exclusive and takes in a partly visible row: an area 100 high with 16-pixel rows
    // and top_ at 10 draws rows 10 to 16.
    const int last = std::min(static_cast<int>(rows.size()), top_ + static_cast<int>(area.bottom) / h + 1);
    for (int row = first; row < last; ++row) {
        HostNode* node = rows[static_cast<size_t>(row)].node;
        const int y = (row - top_) * h;
        const int x = kMargin + rows[static_cast<size_t>(row)].depth * kIndent - left_;
        if (node->NumberOfChildren() > 0) {
            // The button: a box with a minus when open, a plus when folded.
            const int bx = x + (kIndent - kButtonSize) / 2, by = y + (h - kButtonSize) / 2;
            // LineTo leaves out its end pixel, which the next line then draws as its start; the
            // last line closes the box at the first corner.
            MoveToEx(dc, bx, by, nullptr);
            LineTo(dc, bx + kButtonSize - 1, by);
            LineTo(dc, bx + kButtonSize - 1, by + kButtonSize - 1);
            LineTo(dc, bx, by + kButtonSize - 1);
            LineTo(dc, bx, by);
            const int mid = kButtonSize / 2;
            // Covers offsets 2 to 6 of the 9-pixel box, centred on 4; the upright stroke below
            // uses the same span.
            MoveToEx(dc, bx + 2, by + mid, nullptr);
            LineTo(dc, bx + kButtonSize - 2, by + mid);
            if (!rows_.IsOpen(node)) {
                MoveToEx(dc, bx + mid, by + 2, nullptr);
                LineTo(dc, bx + mid, by + kButtonSize - 2);
            }
        }
        const std::string label = ItemLabel(node);
        const bool selected = node->IsSelected();
        // Selected before LabelWidth is called, so that the highlight box fits the bold text.
        SelectObject(dc, selected ? BoldFont() : Font());
        const int labelX = x + kIndent;
        if (selected) {
            const RECT box{labelX, y, labelX + LabelWidth(dc, label), y + h};
            FillRect(dc, &box, highlight.get());
        }
        SetTextColor(dc, TextColour(node));
        const std::wstring text = hostutil::WidenUtf8(label);
        TextOutW(dc, labelX + kLabelPad, y + 1, text.c_str(), static_cast<int>(text.size()));
    }
    SetBkMode(dc, previousMode);
}

// Both ends are included, in either order. The range follows the rows as shown, so nodes inside
// folded branches aren't part of it; it is empty when either end has no row.
std::vector<HostNode*> SceneExplorer::RowRange(HostNode* from, HostNode* to) {
    int a = rows_.RowOf(from), b = rows_.RowOf(to);
    std::vector<HostNode*> range;
    if (a < 0 || b < 0) return range;
    if (a > b) std::swap(a, b);
    const std::vector<SceneExplorerRows::Row>& rows = rows_.Rows();
    for (int i = a; i <= b; ++i) range.push_back(rows[static_cast<size_t>(i)].node);
    return range;
}

void SceneExplorer::Click(HostNode* node, bool control, bool shift) {
    Scene& scene = Scene::Get();
    // The anchor is a bare pointer kept between clicks, so it is dropped when the rows' generation
    // has changed or the scene no longer contains it.
    if (anchor_ && (anchorGeneration_ != rows_.Generation() || !scene.Contains(anchor_))) anchor_ = nullptr;
    if (!node) {
        if (!control && !shift) scene.ClearSelection();
        return;
    }
    // The anchor stays where it is, so another Shift click spans a new range from the same node.
    // Without an anchor, Shift acts like the clicks below.
    if (shift && anchor_) {
        std::vector<HostNode*> range = RowRange(anchor_, node);
        // With Control held as well, the range is added to what is already selected.
        if (!control) scene.ClearSelection();
        scene.Select(range, true);
        return;
    }
    if (control) {
        // Control toggles the one node and leaves the others as they are; the node becomes the
        // anchor even when this deselects it.
        scene.Select({node}, !node->IsSelected());
    } else {
        scene.ClearSelection();
        scene.Select({node}, true);
    }
    anchor_ = node;
    anchorGeneration_ = rows_.Generation();
}

void SceneExplorer::OnButtonDown(int x, int y, WPARAM keys) {
    SetFocus(window_);
    const Hit hit = HitTest(x, y);
    // The button opens or folds the branch and leaves the selection alone.
    if (hit.onButton) {
        if (rows_.IsOpen(hit.node))
            Collapse(hit.node);
        else
            Expand(hit.node);
        return;
    }
    // Only the label selects. A click on the rest of a row or below the last one passes null,
    // which clears the selection unless Control or Shift is held.
    Click(hit.onLabel ? hit.node : nullptr, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
}

}  // namespace scenehost
