// The top-down tree layout: each subtree takes a strip as wide as its children need, each
// parent is centred over its strip, levels are 75 pixels apart. Also the whole-diagram
// arrangement and the two local ones used after scene events.
#include "layout/TreeLayout.h"

#include "base/Activity.h"
#include "base/Truncate.h"
#include "layout/Bounds.h"
#include "layout/ViewTransform.h"

#include <climits>
#include <vector>

namespace quillo {
namespace {

constexpr int kLevelStep = 75;
constexpr float kDropBelowSubtree = 5.0f;  // box heights

int StepDown(int y) { return y > INT_MAX - kLevelStep ? INT_MAX : y + kLevelStep; }

// Puts the box's footprint in the strip [x, x + span) and returns span; sum is the total
// span of its children.
float PlaceInStrip(NodeWindow* box, int x, int y, float sum) {
    if (box->collapsed) sum = 0.0f;
    const float footprint = (box->right - box->left) + (box->bottom - box->top) / 2;
    const float span = sum >= footprint ? sum : footprint;
    box->SetPosition(TruncateToInt(static_cast<float>(x) + (span - footprint) / 2), y, -1, -1);
    return span;
}

bool IsEmpty(const Bounds& b) { return !(b.minX <= b.maxX) || !(b.minY <= b.maxY); }

}  // namespace

float TreeLayout::LayoutSubtree(NodeWindow* box, int x, int y) {
    if (!box) return 0.0f;
    // Post-order with an explicit stack. Each frame keeps the running sum of its
    // children's spans in a 32-bit float, added in child order exactly as the recursive
    // definition adds them, so results agree to the bit at any depth.
    struct Frame {
        NodeWindow* box;
        int x;
        int y;
        int next;
        float sum;
    };
    std::vector<Frame> stack;
    stack.push_back({box, x, y, 0, 0.0f});
    float span = 0.0f;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.box->children.Count()) {
            NodeWindow* child = f.box->children[f.next];
            const int childX = TruncateToInt(static_cast<float>(f.x) + f.sum);
            if (!child) {
                f.sum = f.sum + 0.0f;
                ++f.next;
                continue;
            }
            stack.push_back({child, childX, StepDown(f.y), 0, 0.0f});
            continue;
        }
        span = PlaceInStrip(f.box, f.x, f.y, f.sum);
        stack.pop_back();
        if (!stack.empty()) {
            Frame& up = stack.back();
            up.sum = up.sum + span;
            ++up.next;
        }
    }
    return span;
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
    SizeBoxes(nullptr);
    LayoutSubtree(root, 0, 0);
    if (!refreshView || !NonEmptyClientArea(client_)) return;
    ViewTransform transform(client_);
    if (zoomToFit) transform.ZoomExtents(false);
    client_.InvalidateClient(nullptr, true);
    transform.UpdateScrollBars();
}

void TreeLayout::TakeParentBox(NodeWindow* box) {
    if (!box || !box->parent) return;
    NoteBoxesMoved();
    const NodeWindow* p = box->parent;
    box->left = p->left;
    box->right = p->right;
    box->top = p->top;
    box->bottom = p->bottom;
    if (box->client) box->client->NoteGeometryChanged();
}

void TreeLayout::PlaceBesideBounds(NodeWindow* box, Bounds bounds, const ReferenceMeasure* measure) {
    if (!box || !box->parent) return;
    const NodeWindow* p = box->parent;
    // A removed parent contributes no bounds; its own box is then the subtree.
    if (IsEmpty(bounds)) bounds.Grow(p->left, p->right, p->top, p->bottom);
    if (measure)
        SizeBox(box, measure->Measurer());
    else
        SizeBoxes(box);
    NoteBoxesMoved();
    const float h = box->bottom - box->top;
    const float w = box->right - box->left;
    box->top = bounds.minY + kDropBelowSubtree * h;
    box->bottom = box->top + h;
    box->left = bounds.maxX + h;
    box->right = box->left + w;
    client_.NoteGeometryChanged();
}

void TreeLayout::PlaceBesideParent(NodeWindow* box) {
    if (!box || !box->parent) return;
    TakeParentBox(box);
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
        if (!IsEmpty(bounds)) LayoutSubtree(box, TruncateToInt(bounds.minX), TruncateToInt(bounds.minY));
    }
    if (!refreshView || !NonEmptyClientArea(client_)) return;
    client_.InvalidateClient(nullptr, true);
    ViewTransform(client_).UpdateScrollBars();
}

}  // namespace quillo
