// Lines and arrowheads.
#include "render/LinkDrawing.h"

#include "base/Handles.h"
#include "base/Truncate.h"

#include <cstdlib>

namespace quillo {
namespace {

// Turns two boxes into a line between their centres with an arrowhead at the midpoint, and draws
// it with GDI. DrawLinkAt takes the geometry from ShapeOfLink and the pen from ChooseLinkPen, so
// the rectangles decide the place and the nodes the colour; DrawLink passes the boxes' own
// rectangles. For lines without a colour of their own the caller must have selected the pen
// already, and targetLine only tells which one that is.
constexpr COLORREF kSelectedToMember = RGB(200, 0, 200);
constexpr COLORREF kSelectedTarget = RGB(200, 128, 128);
constexpr COLORREF kSelected = RGB(200, 0, 0);
constexpr COLORREF kToMember = RGB(0, 0, 200);
constexpr float kArrowLength = 20.0f;
constexpr float kArrowCap = 0.8f;

POINT Truncated(PointF p) { return {TruncateToInt(p.x), TruncateToInt(p.y)}; }

bool EndIsGroupMember(const NodeWindow& end) { return end.node && end.node->IsGroupMember() != 0; }

}  // namespace

// Only the source's selection counts, and it is tested before the end's membership.
// currentPenIsWhite matters just for a selected source whose end is no group member.
LinkPen ChooseLinkPen(const NodeWindow& source, const NodeWindow& end, bool currentPenIsWhite) {
    if (source.selected) {
        if (EndIsGroupMember(end)) return {true, kSelectedToMember};
        return {true, currentPenIsWhite ? kSelectedTarget : kSelected};
    }
    if (EndIsGroupMember(end)) return {true, kToMember};
    return {};
}

LinkShape ShapeOfLink(const NodeWindow& source, const NodeWindow& end) { return ShapeOfLink(source.Box(), end.Box()); }

LinkShape ShapeOfLink(const Box& source, const Box& end) {
    LinkShape shape;
    const PointF p = source.Centre(), e = end.Centre();
    // Widened before the sum, so that two large int distances cannot overflow; the narrowing to
    // int comes after the limit test.
    const long long length = std::llabs(static_cast<long long>(TruncateToInt(e.x - p.x))) +
                             std::llabs(static_cast<long long>(TruncateToInt(e.y - p.y)));
    if (length >= kMaxLinkLength) return shape;
    const int dist = static_cast<int>(length);
    shape.drawn = true;
    shape.from = Truncated(p);
    shape.to = Truncated(e);
    // In floating point: a line of length 0 takes the cap and never divides by zero.
    float t = dist > 0 ? 0.5f + kArrowLength / static_cast<float>(dist) : kArrowCap;
    // The cap takes over below about 67 pixels, where 0.5 + 20 / dist exceeds 0.8, and keeps the
    // barbs of short lines between the midpoint and the source.
    if (t > kArrowCap) t = kArrowCap;
    const PointF m{(p.x + e.x) / 2, (p.y + e.y) / 2};
    // t is the source's weight, so q lies from the midpoint back towards the source. For p (0, 0)
    // and e (100, 0), t is 0.7, m (50, 0), q (30, 0) and v (-20, 0); the barbs come to (35, 5) and
    // (35, -5), three quarters of v back and one quarter aside.
    const PointF q{t * p.x + (1 - t) * e.x, t * p.y + (1 - t) * e.y};
    const PointF v{q.x - m.x, q.y - m.y};
    shape.barb1 = Truncated({m.x + (3 * v.x + v.y) / 4, m.y + (3 * v.y - v.x) / 4});
    shape.barb2 = Truncated({m.x + (3 * v.x - v.y) / 4, m.y + (3 * v.y + v.x) / 4});
    shape.tip = Truncated(m);
    return shape;
}

void DrawLink(HDC dc, const NodeWindow& source, const NodeWindow& end, bool targetLine) {
    DrawLinkAt(dc, source, end, source.Box(), end.Box(), targetLine);
}

void DrawLinkAt(HDC dc, const NodeWindow& source, const NodeWindow& end, const Box& sourceBox, const Box& endBox,
                bool targetLine) {
    const LinkShape shape = ShapeOfLink(sourceBox, endBox);
    if (!shape.drawn) return;
    const LinkPen choice = ChooseLinkPen(source, end, targetLine);
    Pen pen;
    if (choice.created) pen = MakePen(PS_SOLID, 0, choice.colour);
    // Without a created pen there is nothing to select and the caller's pen draws. The guard is
    // declared after pen, so the old pen is back before this one is deleted.
    SelectGuard selected(dc, pen.get());
    MoveToEx(dc, shape.from.x, shape.from.y, nullptr);
    LineTo(dc, shape.to.x, shape.to.y);
    MoveToEx(dc, shape.barb1.x, shape.barb1.y, nullptr);
    LineTo(dc, shape.tip.x, shape.tip.y);
    MoveToEx(dc, shape.barb2.x, shape.barb2.y, nullptr);
    LineTo(dc, shape.tip.x, shape.tip.y);
}

}  // namespace quillo
