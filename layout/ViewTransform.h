// ViewTransform: moves the view over the diagram. There is no separate transform: zoom
// scales every box's rectangle about a fixed client point, pan translates them, and the
// two scroll bars are derived afresh from the boxes' extents after each change. The
// current scale is the root box's height divided by 15.
#pragma once

#include "layout/Bounds.h"
#include "model/QuilloClient.h"

namespace quillo {

class ViewTransform {
public:
    explicit ViewTransform(QuilloClient& client) : client_(client) {}

    // Scales about the client point (x, y); a negative coordinate means the client centre
    // on that axis. Box heights stay between 2 and 80 pixels.
    void ZoomAbout(float factor, int x, int y);
    // Grows bounds by the rectangles of box's subtree; removed boxes and their subtrees
    // are left out, collapsed boxes count their hidden descendants.
    static void SubtreeBounds(const NodeWindow* box, Bounds& bounds, bool includeSelf);
    // The extents of the whole diagram (the root's own box left out), or of the selected
    // boxes when selectedOnly and something is selected.
    void DiagramExtents(Bounds& bounds, bool selectedOnly) const;
    void ZoomExtents(bool selectedOnly);
    void PanBy(int dx, int dy, bool updateScrollBars);
    void UpdateScrollBars();
    // WM_HSCROLL and WM_VSCROLL of the client window.
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);

    // The scroll-box position of the latest thumb-tracking message of either bar
    // (module-wide, as the bars of one view share it).
    static int LastThumbPosition();

private:
    QuilloClient& client_;
};

}  // namespace quillo
