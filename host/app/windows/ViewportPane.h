// The viewport pane standing in for the host's viewports: each scene node's name in its
// object colour (on a backdrop where that colour would not stand out), the selected ones
// highlighted, hidden ones left out. It repaints when
// the host is asked to redraw its viewports.
#pragma once

#include "windows/WindowBase.h"

namespace scenehost {

class ViewportPane : public WindowBase<ViewportPane> {
public:
    bool Create(HWND parent, int controlId);
    // The host's redraw viewports: repaint now.
    void Redraw();
    int PaintCount() const { return paints_; }
    // The nodes the last paint looked at: those shown, and the hidden ones among them.
    size_t LastPaintVisited() const { return visited_; }
    // The painter of WM_PAINT, reusable on any DC (snapshots, tests).
    void PaintContent(HDC dc, const RECT& area);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnPaint();

    int paints_ = 0;
    size_t visited_ = 0;
};

}  // namespace scenehost
