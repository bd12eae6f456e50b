// The fly-off popup window: placement beside its button, face cells, mouse handling.
#include "FlyOffPopup.h"
#include "ControlClasses.h"
#include "CustToolbar.h"
#include "ToolbarPainter.h"
#include "Diagnostics.h"
#include "hostutil/Win32Handles.h"

namespace hostcore {

namespace {

constexpr int kCell = 22;  // a face cell is as large as a toolbar button
constexpr DWORD kStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

POINT PointFromLParam(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

LRESULT CALLBACK FlyOffPopup::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) AttachOnCreate<FlyOffPopup>(window, lParam);
        auto* popup = AttachedObject<FlyOffPopup>(window);
        if (!popup || popup->window_ != window) {
            if (message == WM_NCDESTROY) AttachObject(window, nullptr);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        switch (message) {
        case WM_PAINT: popup->OnPaint(); return 0;
        case WM_PRINTCLIENT: popup->PaintContent(reinterpret_cast<HDC>(wParam)); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_MOUSEMOVE: popup->OnMouseMove(PointFromLParam(lParam)); return 0;
        case WM_LBUTTONDOWN: popup->OnLButtonDown(PointFromLParam(lParam)); return 0;
        case WM_LBUTTONUP: popup->OnLButtonUp(PointFromLParam(lParam)); return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE: popup->OnCaptureLost(); return 0;
        case WM_NCDESTROY: AttachObject(window, nullptr); break;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through USER32; the fault is told, and the message counts as handled.
        DebugPrint("\nscenehost: the fly-off window caught a fault (message %u)\n", message);
        return 0;
    }
}

HWND FlyOffPopup::Open(const ToolbarButton& button, const RECT& buttonOnScreen) {
    Close();
    if (!button.HasFlyOff() || !EnsureControlClasses()) return nullptr;
    buttonId_ = button.Id();
    faceCount_ = static_cast<int>(button.Faces().size());
    columns_ = button.FlyOffColumns() < faceCount_ ? button.FlyOffColumns() : faceCount_;
    hot_ = -1;

    SIZE client = ClientSize();
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    POINT at = Placement(buttonOnScreen, button.FlyOffDirection(), size);
    // Until CreateWindowEx returns, window_ is not yet this window: its creation messages
    // take the default path.
    window_ = CreateWindowExA(kExStyle, kFlyOffClassName, "", kStyle, at.x, at.y, size.cx, size.cy,
                              owner_.Window(), nullptr, ControlsModule(), this);
    if (!window_) return nullptr;
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    SetCapture(window_);
    return window_;
}

// window_ is cleared first: the capture loss that DestroyWindow causes must not cancel.
void FlyOffPopup::Close() {
    HWND window = window_;
    if (!window) return;
    window_ = nullptr;
    hot_ = -1;
    if (GetCapture() == window) ReleaseCapture();
    DestroyWindow(window);
    InvalidateRect(owner_.Window(), nullptr, FALSE);
}

SIZE FlyOffPopup::ClientSize() const {
    int rows = (faceCount_ + columns_ - 1) / columns_;
    return {columns_ * kCell, rows * kCell};
}

// The faces open beside the button in the button's direction, sharing its left or top.
POINT FlyOffPopup::Placement(const RECT& button, int direction, SIZE size) const {
    switch (direction) {
    case FLY_UP: return {button.left, button.top - size.cy};
    case FLY_LEFT: return {button.left - size.cx, button.top};
    case FLY_RIGHT: return {button.right, button.top};
    default: return {button.left, button.bottom};
    }
}

bool FlyOffPopup::FaceRect(int face, RECT* rect) const {
    if (!window_ || !rect || face < 0 || face >= faceCount_) return false;
    int x = (face % columns_) * kCell, y = (face / columns_) * kCell;
    *rect = {x, y, x + kCell, y + kCell};
    return true;
}

int FlyOffPopup::FaceAt(POINT point) const {
    RECT cell{};
    for (int face = 0; face < faceCount_; ++face)
        if (FaceRect(face, &cell) && PtInRect(&cell, point)) return face;
    return -1;
}

void FlyOffPopup::OnPaint() {
    hostutil::PaintDc paint(window_);
    PaintContent(paint.get());
}

void FlyOffPopup::PaintContent(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    PaintBackground(dc, client);
    const ToolbarButton* button = owner_.FindButton(buttonId_);
    if (!button) return;
    const auto& faces = button->Faces();
    RECT cell{};
    for (int face = 0; face < faceCount_ && face < static_cast<int>(faces.size()); ++face)
        if (FaceRect(face, &cell))
            PaintFlyOffFace(dc, cell, *button, faces[static_cast<size_t>(face)], owner_.Images(),
                            {false, face == hot_});
}

void FlyOffPopup::OnMouseMove(POINT point) {
    int face = FaceAt(point);
    if (face == hot_) return;
    hot_ = face;
    InvalidateRect(window_, nullptr, FALSE);
}

// A popup opened without a held button (by the automation) still closes on a press
// outside its faces.
void FlyOffPopup::OnLButtonDown(POINT point) {
    if (FaceAt(point) < 0) owner_.FlyOffCancelled();
}

// The owner closes the popup; nothing of this object is touched afterwards, since the
// owner's command may even destroy the toolbar.
void FlyOffPopup::OnLButtonUp(POINT point) {
    int face = FaceAt(point);
    if (face >= 0) owner_.FlyOffChosen(buttonId_, face);
    else owner_.FlyOffCancelled();
}

void FlyOffPopup::OnCaptureLost() { owner_.FlyOffCancelled(); }

}  // namespace hostcore
