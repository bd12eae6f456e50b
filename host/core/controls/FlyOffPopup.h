// The small popup that a fly-off button opens beside itself: one cell per face, in the
// button's number of columns. It holds the mouse capture while open; a release over a
// face chooses it, a release or press elsewhere or a lost capture cancels.
#pragma once

#include <windows.h>

namespace hostcore {

class CustToolbar;
class ToolbarButton;

class FlyOffPopup {
public:
    explicit FlyOffPopup(CustToolbar& owner) : owner_(owner) {}
    ~FlyOffPopup() { Close(); }
    FlyOffPopup(const FlyOffPopup&) = delete;
    FlyOffPopup& operator=(const FlyOffPopup&) = delete;

    // Opens beside the button (its rectangle in screen coordinates); the popup or null.
    HWND Open(const ToolbarButton& button, const RECT& buttonOnScreen);
    void Close();
    HWND Window() const { return window_; }
    int ButtonId() const { return buttonId_; }
    // A face's cell in the popup's client coordinates; false when there is no such face.
    bool FaceRect(int face, RECT* rect) const;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    SIZE ClientSize() const;
    POINT Placement(const RECT& buttonOnScreen, int direction, SIZE windowSize) const;
    int FaceAt(POINT point) const;
    void PaintContent(HDC dc) const;

    void OnPaint();
    void OnMouseMove(POINT point);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnCaptureLost();

    CustToolbar& owner_;
    HWND window_ = nullptr;
    int buttonId_ = 0;
    int faceCount_ = 0;
    int columns_ = 1;
    int hot_ = -1;
};

}  // namespace hostcore
