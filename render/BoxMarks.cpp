/*
 * Draws up to two frames over the finished boxes, each only if its box is drawn and its rectangle
 * meets the update rectangle.
 */
#include "render/BoxMarks.h"

#include "base/Truncate.h"

namespace quillo {
namespace {

// With the 3-pixel pen drawn inwards, a box whose left is 100 gets its frame on columns 96 to 98,
// clear of the box.
constexpr int kHighlightInset = 4;  // the highlight's outer edge, outside the box
constexpr int kHighlightWidth = 3;
constexpr int kFocusOffset = 6;     // the focus rectangle's edge, outside the box

RECT Around(const NodeWindow& box, int by) {
    const Box& b = box.Box();
    return RECT{TruncateToInt(b.left) - by, TruncateToInt(b.top) - by, TruncateToInt(b.right) + by,
                TruncateToInt(b.bottom) + by};
}

// Strict comparisons: rectangles that only share an edge do not meet.
bool Meets(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void DrawFrame(HDC dc, const RECT& r, Pen pen) {
    SelectGuard penSelected(dc, pen.get());
    // The null brush keeps Rectangle from painting over the box inside.
    SelectGuard brushSelected(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace

bool IsDrawnBox(const QuilloClient& client, const NodeWindow& box) {
    if (box.removed || box.orphan || box.IsRootBox() || !client.IsShown(box)) return false;
    const NodeWindow* root = client.RootWindow();
    const NodeWindow* a = box.parent;
    for (; a && a != root; a = a->parent)
        if (a->collapsed || a->removed) return false;
    // A null here means the parents ran out before the root; the loop stops short of the root, so
    // its collapse is tested here.
    return a && !a->collapsed;
}

void DrawBoxMarks(const QuilloClient& client, HDC dc, const RECT& update) {
    // Keeps the gaps of the dotted pen from being filled with the background colour.
    const int mode = SetBkMode(dc, TRANSPARENT);
    if (const NodeWindow* found = client.FoundBox(); found && IsDrawnBox(client, *found)) {
        const RECT r = Around(*found, kHighlightInset);
        if (Meets(r, update)) DrawFrame(dc, r, MakePen(PS_INSIDEFRAME, kHighlightWidth, kFoundHighlight));
    }
    const NodeWindow* focus = client.FocusBox();
    // Without the window test, a null GetFocus would equal a null client window.
    if (focus && client.ClientWindow() && GetFocus() == client.ClientWindow() && IsDrawnBox(client, *focus)) {
        const RECT r = Around(*focus, kFocusOffset);
        if (Meets(r, update)) DrawFrame(dc, r, MakePen(PS_DOT, 1, RGB(0, 0, 0)));
    }
    SetBkMode(dc, mode);
}

}  // namespace quillo
