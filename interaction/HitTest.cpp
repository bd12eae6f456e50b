// Hit tests of boxes and lines and the cursor choice.
#include "interaction/HitTest.h"

#include "base/Module.h"
#include "interaction/ToolMode.h"
#include "resources/QuilloIds.h"

#include <cmath>
#include <vector>

namespace quillo {
namespace {

// Both tolerances must stay within kReach. The index is searched only that far, so a larger
// tolerance would lose hits there that a walk from a start box still finds.
constexpr float kBoxTolerance = 2.0f;
constexpr float kLineTolerance = 2.0f;
// How far from the point the index's rectangles are searched: the tolerance and a pixel.
constexpr float kReach = 3.0f;

// Only the link tool looks at feedback: with it a selected box shows the refused cursor and an
// unselected one the target cursor.
int CursorOnBox(const NodeWindow& box, int tool, bool feedback) {
    switch (tool) {
        case TOOL_MOVE: return box.selected ? IDCUR_MOVE : IDCUR_CROSS;
        case TOOL_LINK:
            if (!feedback) return box.selected ? IDCUR_LINK_SELECTED : IDCUR_CROSS;
            return box.selected ? IDCUR_LINK_REFUSED : IDCUR_LINK_TARGET;
        default: return IDCUR_CROSS;
    }
}

}  // namespace

// The edges count as inside: a box from left 10 to right 50 is hit from x = 8 to x = 52. An orphan
// is never hit.
bool HitTest::PointInBox(const NodeWindow& box, int x, int y) {
    if (box.orphan) return false;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const Box& b = box.Box();
    return b.left - kBoxTolerance <= fx && fx <= b.right + kBoxTolerance && b.top - kBoxTolerance <= fy &&
           fy <= b.bottom + kBoxTolerance;
}

// Drops a perpendicular from the point onto the segment between the two box centres and measures
// its length. With centres (0, 0) and (100, 0), the point (30, 2) gives t = 30 and distance 2, a
// hit; (30, 3) is too far off, and (-1, 0) gives t = -1, before the segment starts.
bool HitTest::PointOnLink(const NodeWindow& box, int x, int y) {
    if (box.orphan || !box.parent) return false;
    const PointF a = box.Box().Centre(), p = box.parent->Box().Centre();
    const float ax = a.x, ay = a.y;
    const float dx = p.x - ax, dy = p.y - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is refused along with zero, before the division
    // below.
    if (!(length > 0.0f)) return false;
    const float ux = dx / length, uy = dy / length;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // (ux, uy) has length 1, so the divisor is 1 but for rounding and t is a distance in pixels,
    // comparable with length.
    const float t = ((fx - ax) * ux + (fy - ay) * uy) / (ux * ux + uy * uy);
    if (t < 0.0f || t > length) return false;
    const float qx = ax + ux * t, qy = ay + uy * t;
    const float distance = std::sqrt((fx - qx) * (fx - qx) + (fy - qy) * (fy - qy));
    DebugPrint("\nMind=%f", static_cast<double>(distance));
    return distance <= kLineTolerance;
}

// The category is a parameter because the index supplies its own for a rank, while a walk asks the
// box. It passes when it shares a bit with the filter mask: category 4 passes mask 6 but not mask
// 3.
bool HitTest::Candidate(const NodeWindow& w, int category) const {
    return (category & static_cast<int>(client_.filterMask)) != 0 && !w.orphan;
}

NodeWindow* HitTest::Found(NodeWindow* w, bool hover) {
    if (w && hover && tooltip_) tooltip_->ShowTooltipFor(client_, w);
    return w;
}

// The subtree of start in the order the hit tests try it: children last to first, each
// child's subtree before the child, the box itself last; nothing below a collapsed box.
template <class Test>
NodeWindow* HitTest::WalkFrom(NodeWindow* start, Test test) {
    // next is the index of the child to try next, counting down; -1 means that only the box itself
    // is left. The explicit stack keeps a deep tree from using up the call stack.
    struct Frame {
        NodeWindow* box;
        int next;
    };
    auto frameOf = [](NodeWindow* w) { return Frame{w, w->collapsed ? -1 : w->children.Count() - 1}; };
    std::vector<Frame> stack{frameOf(start)};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= 0) {
            // next is lowered before the push, because push_back may move the frames and leave top
            // dangling.
            NodeWindow* child = top.box->children[top.next--];
            if (child && !child->removed) stack.push_back(frameOf(child));
            continue;
        }
        // The pointer is copied out first, since pop_back ends the frame that top refers to.
        NodeWindow* w = top.box;
        stack.pop_back();
        if (test(*w)) return w;
    }
    return nullptr;
}

// With a start box only its subtree is walked; without one the painter's index is searched over
// the whole diagram. Both ways apply the same tests, and a null result means no hit.
NodeWindow* HitTest::HitBox(int x, int y, bool hover, NodeWindow* start) {
    if (client_.AllNodes().Empty()) return nullptr;
    if (start) {
        return Found(WalkFrom(start, [&](const NodeWindow& w) {
                         return Candidate(w, w.NodeCategory()) && PointInBox(w, x, y);
                     }),
                     hover);
    }
    const DiagramIndex& index = painter_.Index(client_);
    const int rank = index.LastBoxNear(x, y, kReach, [&](int r) {
        const NodeWindow& w = *index.Box(r);
        return Candidate(w, index.Category(r)) && PointInBox(w, x, y);
    });
    return Found(rank >= 0 ? index.Box(rank) : nullptr, hover);
}

// The box returned is the child end of the line, the one whose parent the line leads to.
NodeWindow* HitTest::HitLink(int x, int y, bool hover, NodeWindow* start) {
    if (client_.AllNodes().Empty()) return nullptr;
    if (start) {
        return Found(WalkFrom(start, [&](const NodeWindow& w) {
                         return w.HasParentLine() && Candidate(w, w.NodeCategory()) && PointOnLink(w, x, y);
                     }),
                     hover);
    }
    const DiagramIndex& index = painter_.Index(client_);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const int rank = index.LastLineNear(x, y, kReach, [&](int r) {
        if (!index.HasLine(r)) return false;
        const NodeWindow& w = *index.Box(r);
        // The parent is checked before its box is read for the bounds below.
        if (!w.parent || !Candidate(w, index.Category(r))) return false;
        // Lines whose rectangle lies beyond the tolerance are not measured.
        const Bounds around = LineBounds(w.Box(), w.parent->Box(), kReach);
        if (fx < around.minX || fx > around.maxX || fy < around.minY || fy > around.maxY) return false;
        return PointOnLink(w, x, y);
    });
    return Found(rank >= 0 ? index.Box(rank) : nullptr, hover);
}

// Ctrl wins over Alt over empty space. The hit tests run with hover off, so choosing a cursor
// shows no tooltip.
int HitTest::CursorIdAt(int x, int y, int tool, bool feedback, const KeyState& keys) {
    const bool alt = keys.alt, ctrl = keys.ctrl;
    NodeWindow* box = nullptr;
    int id = IDCUR_ARROW;
    if (IsEditTool(tool)) {
        box = HitBox(x, y, false);
        if (box)
            id = CursorOnBox(*box, tool, feedback);
        else
            id = ctrl ? IDCUR_ADD : alt ? IDCUR_REMOVE : IDCUR_ARROW;
    } else if (tool == TOOL_PAN) {
        id = IDCUR_PAN;
    } else if (tool == TOOL_ZOOM) {
        id = IDCUR_ZOOM;
    }
    // box is set only by an edit tool, so under Pan or Zoom a line gives its cursor even where a
    // box lies over it.
    if (!box && HitLink(x, y, false)) id = IDCUR_LINE;
    return id;
}

// LoadCursorA returns a shared cursor, which the caller must not destroy.
HCURSOR HitTest::CursorAt(int x, int y, int tool, bool feedback, const KeyState& keys) {
    return LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(CursorIdAt(x, y, tool, feedback, keys)));
}

}  // namespace quillo
