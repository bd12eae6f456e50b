// Zoom about a point, zoom to extents, pan and the two scroll bars. There is no separate
// view transform: every change rewrites the boxes' rectangles in client pixels.
#include "layout/ViewTransform.h"

#include "base/Truncate.h"

#include <cmath>
#include <vector>

namespace quillo {
namespace {

// With boxes 15 high at the reference scale, these limits allow scales from about 0.13 to 5.33.
constexpr float kMinBoxHeight = 2.0f;
constexpr float kMaxBoxHeight = 80.0f;
constexpr double kExtentsMargin = 0.95;
constexpr int kLineScroll = 10;
constexpr int kPageScroll = 100;

// On success r.left and r.top are 0, so r.right and r.bottom serve as the client's width and
// height.
bool HasClientArea(HWND window, RECT& r) { return window && GetClientRect(window, &r); }

// The largest magnitude of the edges seen, for the slack of a view step (model/ViewMap.h).
class EdgeMagnitude {
public:
    void Add(float v) {
        // As a maximum without a branch (a NaN edge leaves it as it was, as a comparison
        // would).
        const float a = std::fabs(v);
        max_ = a > max_ ? a : max_;
    }
    void Add(const Box& b) {
        Add(b.left);
        Add(b.right);
        Add(b.top);
        Add(b.bottom);
    }
    double Max() const { return max_; }

private:
    float max_ = 0.0f;
};

// Setting a bar redraws it, which costs far more than asking it: a bar that already shows
// these values is left alone.
void SetScrollBar(HWND window, int bar, const SCROLLINFO& wanted) {
    SCROLLINFO now{};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (GetScrollInfo(window, bar, &now) && now.nMin == wanted.nMin && now.nMax == wanted.nMax &&
        now.nPage == wanted.nPage && now.nPos == wanted.nPos)
        return;
    SCROLLINFO set = wanted;
    SetScrollInfo(window, bar, &set, TRUE);
}

}  // namespace

void ViewTransform::ZoomAbout(float factor, int x, int y, bool updateScrollBars) {
    RECT r{};
    HWND window = client_.ClientWindow();
    const NodeList& allNodes = client_.AllNodes();
    if (allNodes.Empty() || !HasClientArea(window, r)) return;
    if (x < 0) x = r.right >> 1;
    if (y < 0) y = r.bottom >> 1;
    bool extentsKnown = false;
    KnownExtents extents;
    {
        // Opened first: what is owed is paid before the root's height is read.
        BoxEdit edit(client_, BoxChange::ViewMap);
        const float h = allNodes[0]->BoxHeight();
        if (!(h > 0.0f)) return;  // no scale to clamp against
        if (factor * h < kMinBoxHeight)
            factor = kMinBoxHeight / h;
        else if (factor * h > kMaxBoxHeight)
            factor = kMaxBoxHeight / h;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        extentsKnown = client_.ExtentsCurrent();
        extents = client_.Extents();
        EdgeMagnitude before, after;
        before.Add(fx);
        before.Add(fy);
        edit.MapListedBoxes([&](Box& b) {
            before.Add(b);
            b = b.Scaled(factor, fx, fy);
            after.Add(b);
        });
        ViewMap step;
        step.Zoom(factor, fx, fy, before.Max(), after.Max());
        client_.NoteViewStep(step);
        if (extentsKnown) extents.Scale(factor, fx, fy);
    }
    if (extentsKnown) client_.SetExtents(extents.walked, extents.hidden);
    client_.InvalidateClient(nullptr, true, true);
    if (updateScrollBars) UpdateScrollBars();
}

void ViewTransform::SubtreeBounds(const NodeWindow* box, Bounds& bounds, bool includeSelf) {
    // Collapsed boxes count their hidden descendants.
    VisitSubtree(box, includeSelf, [&](const NodeWindow& w) { bounds.Grow(w.Box()); });
}

void ViewTransform::DiagramExtents(Bounds& bounds, bool selectedOnly) const {
    bounds.Clear();
    const NodeList& selection = client_.Selection();
    if (selectedOnly && selection.Count() > 0) {
        for (int i = 0; i < selection.Count(); ++i) bounds.Grow(selection[i]->Box());
        return;
    }
    if (!client_.ExtentsCurrent()) MeasureExtents();
    if (client_.RootWindow()) bounds = client_.Extents().All();
}

void ViewTransform::MeasureExtents() const {
    // The boxes of the painting's walk, and apart from them those below collapsed boxes.
    Bounds walked, hidden;
    struct Entry {
        const NodeWindow* box;
        bool hidden;
    };
    std::vector<Entry> stack;
    const NodeWindow* root = client_.RootWindow();
    if (root && !root->removed)
        for (int i = root->children.Count() - 1; i >= 0; --i) stack.push_back({root->children[i], root->collapsed});
    while (!stack.empty()) {
        const Entry e = stack.back();
        stack.pop_back();
        if (!e.box || e.box->removed) continue;
        (e.hidden ? hidden : walked).Grow(e.box->Box());
        const bool below = e.hidden || e.box->collapsed;
        for (int i = e.box->children.Count() - 1; i >= 0; --i) stack.push_back({e.box->children[i], below});
    }
    client_.SetExtents(walked, hidden);
}

void ViewTransform::ZoomExtents(bool selectedOnly) {
    HWND window = client_.ClientWindow();
    if (!window) return;
    Bounds b;
    DiagramExtents(b, selectedOnly);
    if (!(b.minX < b.maxX) || !(b.minY < b.maxY)) return;
    RECT r{};
    GetClientRect(window, &r);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // The zoom sets the scroll bars.
    PanBy(TruncateToInt(static_cast<float>(cx) - (b.minX + b.maxX) / 2),
          TruncateToInt(static_cast<float>(cy) - (b.minY + b.maxY) / 2), false);
    const float sx = static_cast<float>(r.right - r.left) / (b.maxX - b.minX);
    const float sy = static_cast<float>(r.bottom - r.top) / (b.maxY - b.minY);
    const float f = sx < sy ? sx : sy;
    ZoomAbout(static_cast<float>(f * kExtentsMargin), -1, -1);
}

void ViewTransform::PanBy(int dx, int dy, bool updateScrollBars) {
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    bool extentsKnown = false;
    KnownExtents extents;
    {
        BoxEdit edit(client_, BoxChange::ViewMap);
        extentsKnown = client_.ExtentsCurrent();
        extents = client_.Extents();
        EdgeMagnitude after;
        edit.MapListedBoxes([&](Box& b) {
            b = b.Translated(fx, fy);
            after.Add(b);
        });
        ViewMap step;
        step.Pan(fx, fy, after.Max());
        client_.NoteViewStep(step);
        if (extentsKnown) extents.Translate(fx, fy);
    }
    if (extentsKnown) client_.SetExtents(extents.walked, extents.hidden);
    client_.InvalidateClient(nullptr, true, true);
    if (updateScrollBars) UpdateScrollBars();
}

void ViewTransform::UpdateScrollBars() {
    if (!client_.ClientWindow()) return;
    Bounds e;
    DiagramExtents(e, false);
    SetScrollBars(e);
}

void ViewTransform::SetScrollBars(const Bounds& extents) {
    RECT r{};
    HWND window = client_.ClientWindow();
    if (!HasClientArea(window, r)) return;
    Bounds e = extents;
    e.Grow(Box{static_cast<float>(r.left), static_cast<float>(r.right), static_cast<float>(r.top),
               static_cast<float>(r.bottom)});
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMin = TruncateToInt(e.minX);
    horizontal.nMax = TruncateToInt(e.maxX);
    horizontal.nPage = static_cast<UINT>(r.right - r.left);
    horizontal.nPos = 0;
    SetScrollBar(window, SB_HORZ, horizontal);
    SCROLLINFO vertical = horizontal;
    vertical.nMin = TruncateToInt(e.minY);
    vertical.nMax = TruncateToInt(e.maxY);
    vertical.nPage = static_cast<UINT>(r.bottom - r.top);
    SetScrollBar(window, SB_VERT, vertical);
}

void ViewTransform::OnScroll(UINT message, WPARAM wParam, LPARAM) {
    int amount = 0;
    bool update = false;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: amount = kLineScroll; update = true; break;
        case SB_LINEDOWN: amount = -kLineScroll; update = true; break;
        case SB_PAGEUP: amount = kPageScroll; update = true; break;
        case SB_PAGEDOWN: amount = -kPageScroll; update = true; break;
        case SB_THUMBPOSITION:
            client_.lastThumbPosition = 0;
            UpdateScrollBars();
            return;
        case SB_THUMBTRACK: {
            // The bar's position stays 0, so the drag moves the boxes by the thumb's travel
            // since the previous tracking message; the range is redone on release.
            const int p = static_cast<short>(HIWORD(wParam));
            amount = client_.lastThumbPosition - p;
            client_.lastThumbPosition = p;
            break;
        }
        case SB_ENDSCROLL:
            client_.lastThumbPosition = 0;
            return;
        default:
            return;
    }
    if (amount == 0) return;
    if (message == WM_HSCROLL)
        PanBy(amount, 0, update);
    else
        PanBy(0, amount, update);
}

}  // namespace quillo
