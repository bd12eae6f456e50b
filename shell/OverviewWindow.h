// OverviewWindow: a small tool window owned by the frame (class "QuilloOverview") that
// shows the whole diagram and the view's client area scaled to fit (render/OverviewPicture.h),
// the client area as a rectangle on it. A click centres the view on the point (within the diagram's
// extents where the view is smaller than them), a drag moves the view with the pointer, the
// wheel zooms the view about the point.
//
// It follows the view without the view knowing of it: a timer looks at the client's layout
// and look revisions and the options the picture shows, and draws the picture again when
// one of them moved, at most every tenth of a second and, for a big diagram, never more
// often than leaves the diagram nine tenths of the time. A zoom or pan alone changes no
// revision it looks at: the picture stays, and the view's rectangle is placed on it from
// the root box's scale and place then and now, until the rectangle leaves the picture.
#pragma once

#include "base/Handles.h"
#include "base/MessageTarget.h"
#include "render/DiagramPicture.h"

namespace quillo {

class QuilloView;

// What the dump reports of the overview.
struct OverviewReport {
    bool exists = false;
    bool visible = false;
    int width = 0, height = 0;
    RECT viewport{};
};

class OverviewWindow : private MessageTarget {
public:
    static void UnregisterWindowClass();
    explicit OverviewWindow(QuilloView& view);
    ~OverviewWindow() override;
    OverviewWindow(const OverviewWindow&) = delete;
    OverviewWindow& operator=(const OverviewWindow&) = delete;

    void Show();
    void Hide();
    bool IsShown() const;
    HWND Window() const { return window_.get(); }

    // The picture drawn again now if anything it shows changed (the throttle aside), and
    // the view's rectangle placed anew.
    void Refresh(bool now);
    OverviewReport Report();
    // The view's client area in the overview's client coordinates.
    RECT Viewport() const;

    // How often the picture was drawn (for tests and the benchmark).
    int PictureCount() const { return pictures_; }

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDetached(HWND window) override;
    void Create();
    void OnPaint();
    void OnSize(int width, int height);
    void OnButtonDown(int x, int y);
    void OnPointerMove(int x, int y);
    void OnWheel(WPARAM wParam, LPARAM lParam);

    struct Key {
        unsigned long long layout = 0, look = 0;
        unsigned filter = 0;
        int colourMode = 0;
        TimeValue time = 0;
        int width = 0, height = 0;
        bool operator==(const Key& o) const {
            return layout == o.layout && look == o.look && filter == o.filter && colourMode == o.colourMode &&
                   time == o.time && width == o.width && height == o.height;
        }
    };
    Key KeyNow() const;
    bool PictureCurrent() const;
    void DrawPicture();
    // A client point now from a client point when the picture was drawn, and back.
    PointF NowFromThen(double x, double y) const;
    PointF ThenFromNow(double x, double y) const;
    // Centres the view on the overview's point (x, y).
    void CentreOn(double x, double y);

    QuilloView& view_;
    OwnedWindow window_;
    Bitmap bitmap_;
    void* bits_ = nullptr;
    int width_ = 0, height_ = 0;
    bool shown_ = false;
    // The picture: what it was drawn for, its map from client pixels then, the diagram's
    // extents and the root's box then.
    bool drawn_ = false;
    Key key_;
    PictureMap map_;
    Bounds extents_;
    Box root_{};
    RECT shownViewport_{};
    DWORD lastDraw_ = 0;
    DWORD lastCost_ = 0;
    int pictures_ = 0;
    bool dragging_ = false;
    double grabX_ = 0, grabY_ = 0;
};

}  // namespace quillo
