// ViewTransform: moves the view over the diagram. There is no separate transform: zoom
// scales every box's rectangle about a fixed client point, pan translates them, and the
// two scroll bars are derived afresh from the boxes' extents after each change. The
// current scale is the root box's height divided by 15.
#pragma once

#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

class ViewTransform {
public:
    explicit ViewTransform(QuilloClient& client) : client_(client) {}

    // Scales about the client point (x, y); a negative coordinate means the client centre
    // on that axis. Box heights stay between 2 and 80 pixels. The scroll bars follow unless
    // the caller sets them itself after further steps.
    void ZoomAbout(float factor, int x, int y, bool updateScrollBars = true);
    // Grows bounds by the rectangles of box's subtree; removed boxes and their subtrees
    // are left out, collapsed boxes count their hidden descendants.
    static void SubtreeBounds(const NodeWindow* box, Bounds& bounds, bool includeSelf);
    // The extents of the whole diagram (the root's own box left out), or of the selected
    // boxes when selectedOnly and something is selected.
    void DiagramExtents(Bounds& bounds, bool selectedOnly) const;
    // The whole diagram's extents split in two: others from the boxes for which apart(w)
    // is false; the boxes for which it is true that the extents count go to counted.
    template <class Apart>
    void DiagramExtentsApart(Apart apart, Bounds& others, std::vector<const NodeWindow*>& counted) const {
        others.Clear();
        counted.clear();
        VisitSubtree(client_.RootWindow(), false, [&](const NodeWindow& w) {
            if (apart(w))
                counted.push_back(&w);
            else
                others.Grow(w.Box());
        });
    }
    void ZoomExtents(bool selectedOnly);
    void PanBy(int dx, int dy, bool updateScrollBars);
    void UpdateScrollBars();
    // The bars for the given extents of the whole diagram (what UpdateScrollBars measures).
    void SetScrollBars(const Bounds& extents);
    // WM_HSCROLL and WM_VSCROLL of the client window.
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The whole diagram's extents measured by a walk, kept in the client (model/KnownExtents.h).
    void MeasureExtents() const;
    // visit(w) for box's subtree in pre-order (children in table order), box itself only
    // with includeSelf; removed boxes and their subtrees are left out.
    template <class Visit>
    static void VisitSubtree(const NodeWindow* box, bool includeSelf, Visit visit) {
        if (!box || box->removed) return;
        if (includeSelf) visit(*box);
        std::vector<const NodeWindow*> stack;
        for (int i = box->children.Count() - 1; i >= 0; --i) stack.push_back(box->children[i]);
        while (!stack.empty()) {
            const NodeWindow* w = stack.back();
            stack.pop_back();
            if (!w || w->removed) continue;
            visit(*w);
            for (int i = w->children.Count() - 1; i >= 0; --i) stack.push_back(w->children[i]);
        }
    }

    QuilloClient& client_;
};

}  // namespace quillo
