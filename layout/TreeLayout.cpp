// The top-down tree layout: each subtree takes a strip as wide as its children need, each
// parent is centred over its strip, levels are 75 pixels apart. Also the whole-diagram
// arrangement and the two local ones used after scene events.
#include "layout/TreeLayout.h"

#include "base/Truncate.h"
#include "layout/ViewTransform.h"

#include <climits>
#include <vector>

namespace quillo {
namespace {

constexpr int kLevelStep = 75;
constexpr float kDropBelowSubtree = 5.0f;  // box heights

int StepDown(int y) { return y > INT_MAX - kLevelStep ? INT_MAX : y + kLevelStep; }

struct LiveChildren {
    int Count(const NodeWindow& w) const { return w.children.Count(); }
    NodeWindow* At(const NodeWindow& w, int i) const { return w.children[i]; }
};

struct ViewedChildren {
    const ChildrenView& view;
    int Count(const NodeWindow& w) const { return view.Count(w); }
    NodeWindow* At(const NodeWindow& w, int i) const { return view.At(w, i); }
};

// The whole diagram's extents as ViewTransform::DiagramExtents measures them (the boxes
// below the root, but for removed ones and theirs; apart, those below a collapsed box),
// taken as the layout places each box.
struct PlacedExtents {
    Bounds walked;
    Bounds hidden;
};

// Post-order with an explicit stack. Each frame keeps the running sum of its children's
// spans in a 32-bit float, added in child order as a recursive walk would add them, so
// results agree to the bit at any depth. With count, box is the root's and every box
// placed is counted in extents.
template <class Children>
float LayOut(QuilloClient& client, NodeWindow* box, int x, int y, const Children& children, bool count,
             PlacedExtents& extents) {
    struct Frame {
        NodeWindow* box;
        int x;
        int y;
        int next;
        float sum;
        bool counted;  // in the extents
        bool hidden;   // below a collapsed box
    };
    BoxEdit edit(client);
    std::vector<Frame> stack;
    stack.push_back({box, x, y, 0, 0.0f, false, false});
    float span = 0.0f;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < children.Count(*f.box)) {
            NodeWindow* child = children.At(*f.box, f.next);
            if (!child) {
                f.sum = f.sum + 0.0f;
                ++f.next;
                continue;
            }
            // The root's children count unless the root is removed; below, a removed box
            // and its subtree do not.
            const bool counted = count && (stack.size() == 1 ? !f.box->removed : f.counted) && !child->removed;
            const bool hidden = f.hidden || f.box->collapsed;
            stack.push_back({child, TreeLayout::ChildStripStart(f.x, f.sum), StepDown(f.y), 0, 0.0f, counted, hidden});
            continue;
        }
        // The box's footprint goes in the strip [x, x + span).
        span = TreeLayout::SpanOf(*f.box, f.sum);
        const Box& b = f.box->Box();
        const float footprint = b.Width() + b.Height() / 2;
        f.box->SetPosition(TruncateToInt(static_cast<float>(f.x) + (span - footprint) / 2), f.y, -1, -1);
        if (f.counted) (f.hidden ? extents.hidden : extents.walked).Grow(f.box->Box());
        stack.pop_back();
        if (!stack.empty()) {
            Frame& up = stack.back();
            up.sum = up.sum + span;
            ++up.next;
        }
    }
    return span;
}

}  // namespace

float TreeLayout::SpanOf(const NodeWindow& box, float childrenSum) {
    const float sum = box.collapsed ? 0.0f : childrenSum;
    const Box& b = box.Box();
    const float footprint = b.Width() + b.Height() / 2;
    return sum >= footprint ? sum : footprint;
}

int TreeLayout::ChildStripStart(int x, float sum) { return TruncateToInt(static_cast<float>(x) + sum); }

int TreeLayout::ChildTop(int y) { return StepDown(y); }

float TreeLayout::LayoutSubtree(NodeWindow* box, int x, int y) {
    PlacedExtents unused;
    return box ? LayOut(client_, box, x, y, LiveChildren{}, false, unused) : 0.0f;
}

float TreeLayout::LayoutSubtree(NodeWindow* box, int x, int y, const ChildrenView& view) {
    PlacedExtents unused;
    return box ? LayOut(client_, box, x, y, ViewedChildren{view}, false, unused) : 0.0f;
}

namespace {

// The client window, when its area is not empty (a minimised frame gets positions only).
HWND NonEmptyClientArea(const QuilloClient& client) {
    RECT r{};
    HWND window = client.ClientWindow();
    if (!window || !GetClientRect(window, &r) || r.right - r.left <= 0 || r.bottom - r.top <= 0) return nullptr;
    return window;
}

}  // namespace

void TreeLayout::ArrangeAll(bool zoomToFit, bool refreshView) {
    NodeWindow* root = client_.RootWindow();
    if (!root) return;
    PlacedExtents extents;
    const unsigned long long before = client_.GeometryRevision();
    {
        BoxEdit edit(client_);
        SizeBoxes(nullptr);
        LayOut(client_, root, 0, 0, LiveChildren{}, true, extents);
    }
    // Known once the edit has moved the revision (an edit still open around this one moves
    // it later: the extents are then measured afresh when asked for).
    if (client_.GeometryRevision() != before) client_.SetExtents(extents.walked, extents.hidden);
    if (!refreshView || !NonEmptyClientArea(client_)) return;
    ViewTransform transform(client_);
    if (zoomToFit) transform.ZoomExtents(false);
    client_.InvalidateClient(nullptr, true);
    transform.UpdateScrollBars();
}

void TreeLayout::PlaceBesideBounds(NodeWindow* box, Bounds bounds, const ReferenceMeasure* measure) {
    if (!box || !box->parent) return;
    // A removed parent contributes no bounds; its own box is then the subtree.
    if (bounds.Empty()) bounds.Grow(box->parent->Box());
    BoxEdit edit(client_);
    if (measure)
        SizeBox(box, measure->Measurer());
    else
        SizeBoxes(box);
    const Box sized = box->Box();
    const float h = sized.Height();
    const float w = sized.Width();
    Box placed;
    placed.top = bounds.minY + kDropBelowSubtree * h;
    placed.bottom = placed.top + h;
    placed.left = bounds.maxX + h;
    placed.right = placed.left + w;
    box->SetBox(placed);
}

void TreeLayout::PlaceBesideParent(NodeWindow* box) {
    if (!box || !box->parent) return;
    box->TakeParentBox();
    Bounds bounds;
    ViewTransform::SubtreeBounds(box->parent, bounds, true);
    PlaceBesideBounds(box, bounds);
    ViewTransform(client_).UpdateScrollBars();
}

void TreeLayout::ArrangeSubtree(NodeWindow* box, bool refreshView) {
    if (box) {
        Bounds bounds;
        ViewTransform::SubtreeBounds(box, bounds, true);
        // A removed box has no bounds and no place to be arranged at.
        if (!bounds.Empty()) LayoutSubtree(box, TruncateToInt(bounds.minX), TruncateToInt(bounds.minY));
    }
    if (!refreshView || !NonEmptyClientArea(client_)) return;
    client_.InvalidateClient(nullptr, true);
    ViewTransform(client_).UpdateScrollBars();
}

}  // namespace quillo
