// OverviewWindow: the window class, the picture kept in a DIB section and drawn again when
// the diagram changed, the view's rectangle on it, and the pointer's centring, dragging and
// zooming.
#include "shell/OverviewWindow.h"

#include "base/Module.h"
#include "base/Truncate.h"
#include "layout/ViewTransform.h"
#include "render/OverviewPicture.h"
#include "resources/QuilloIds.h"
#include "shell/QuilloView.h"

#include <algorithm>
#include <cmath>

namespace quillo {
namespace {

constexpr const char* kTitle = "Overview";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr int kWidth = 260, kHeight = 200;
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTick = 100;
// The picture is drawn at most every kMinInterval ms, and a picture that took t ms waits
// kCostFactor × t before the next.
constexpr DWORD kMinInterval = 100;
// A picture that took 50 ms is followed by a wait of 450 ms, so drawing takes about a tenth of the
// time at most; one of 5 ms waits the minimum of 100 ms.
constexpr DWORD kCostFactor = 9;
// In pixels of the picture, kept free on each side.
constexpr double kMargin = 4.0;
constexpr COLORREF kViewportColour = RGB(255, 0, 0);

bool classRegistered = false;

// Where the view may be panned to on one axis: the view's length inside the extents
// [a, b] when they are longer, the extents inside the view when shorter.
double ClampPan(double pan, double a, double b, double length) {
    // A pan of -a brings the start of the extents to the view's start, and length - b brings their
    // end to its end. Extents from -100 to 900 in a view of 400 give 100 and -500, swapped to the
    // range -500 to 100, so a pan of 200 becomes 100. Extents from 50 to 250 fit the view and give
    // -50 to 150 unswapped.
    double lo = -a, hi = length - b;
    if (b - a >= length) std::swap(lo, hi);
    return std::min(std::max(pan, lo), hi);
}

}  // namespace

void OverviewWindow::UnregisterWindowClass() {
    if (!classRegistered) return;
    UnregisterClassA(QUILLO_OVERVIEW_CLASS_NAME, ModuleInstance());
    classRegistered = false;
}

OverviewWindow::OverviewWindow(QuilloView& view) : view_(view) {
    if (classRegistered) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TargetWindowProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = QUILLO_OVERVIEW_CLASS_NAME;
    classRegistered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

OverviewWindow::~OverviewWindow() {
    // Detached first, so that the window is no longer tied to this object when it is destroyed.
    DetachTarget(window_.get());
    window_.reset();
}

void OverviewWindow::Create() {
    HWND frame = view_.FrameHandle();
    // Stands in for the frame's rectangle when there is no frame. The window goes inside the top
    // right corner: with a right edge of 700 and a top of 100 it is placed at 424, 164.
    RECT r{100, 100, 700, 500};
    if (frame) GetWindowRect(frame, &r);
    window_ = MakeWindow(WS_EX_TOOLWINDOW, QUILLO_OVERVIEW_CLASS_NAME, kTitle, kStyle, r.right - kWidth - 16, r.top + 64,
                         kWidth, kHeight, frame, ModuleInstance(), static_cast<MessageTarget*>(this));
}

void OverviewWindow::Show() {
    if (!window_) Create();
    if (!window_) return;
    // Set before ShowWindow, which can send WM_SIZE: OnSize draws only while this is set.
    shown_ = true;
    // Shown without activation, so the keyboard stays where it was.
    ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    // Setting a timer with the same id replaces it, so showing twice still leaves one timer.
    SetTimer(window_.get(), kTimer, kTick, nullptr);
    Refresh(true);
}

void OverviewWindow::Hide() {
    shown_ = false;
    if (!window_) return;
    KillTimer(window_.get(), kTimer);
    ShowWindow(window_.get(), SW_HIDE);
}

bool OverviewWindow::IsShown() const { return shown_ && window_ && IsWindowVisible(window_.get()) != 0; }

LRESULT OverviewWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased: OnPaint copies the picture over it, and erasing first
        // would flicker.
        return 1;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTimer) Refresh(false);
        return 0;
    case WM_LBUTTONDOWN:
        // The casts keep the sign: during a captured drag the pointer can be left of or above the
        // window, and -5 would otherwise read as 65531.
        OnButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_ && (wParam & MK_LBUTTON))
            OnPointerMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        dragging_ = false;
        // Releasing the capture brings WM_CAPTURECHANGED, which clears the flag once more. That
        // message also ends a drag whose capture another window took.
        if (GetCapture() == window) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click here leaves the active window active, and the click itself still arrives.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // Closing goes through the view instead of the default procedure, which would destroy the
        // window.
        view_.ShowOverview(false);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// With the handle dropped, the next Show creates a new window.
void OverviewWindow::OnDetached(HWND) {
    window_.forget();
    shown_ = false;
}

void OverviewWindow::OnSize(int width, int height) {
    // At least 1 each way, since a DIB section cannot have an empty side.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // The old pixels belong to the bitmap about to be replaced, so the pointer must not outlive
    // it.
    bits_ = nullptr;
    bitmap_ = MakeDibSection(width_, height_, &bits_);
    // The new bitmap is blank and map_ still fits the old size, so nothing may rely on the picture
    // until it is drawn again.
    drawn_ = false;
    if (shown_) Refresh(true);
}

// What the picture depends on. Anything new that changes its look must be added here, or
// PictureCurrent will keep an outdated picture.
OverviewWindow::Key OverviewWindow::KeyNow() const {
    Key k;
    if (QuilloClient* client = view_.Client()) {
        k.layout = client->LayoutRevision();
        k.look = client->LookRevision();
        k.filter = client->filterMask;
        k.colourMode = client->colourMode;
        k.time = client->CurrentTime();
    }
    k.width = width_;
    k.height = height_;
    return k;
}

bool OverviewWindow::PictureCurrent() const { return drawn_ && key_ == KeyNow(); }

// Draws the picture again if it is out of date and due, and repaints if only the view's rectangle
// has moved. With now set, neither the time since the last drawing nor a paint pending in the view
// holds it back.
void OverviewWindow::Refresh(bool now) {
    QuilloClient* client = view_.Client();
    if (!client || !window_) return;
    const RECT before = Viewport();
    // A pan that took the view off the picture asks for a picture around it.
    const bool offPicture = drawn_ && (before.left < 0 || before.top < 0 || before.right > width_ || before.bottom > height_);
    if (!PictureCurrent() || offPicture) {
        const DWORD t = GetTickCount();
        // The unsigned difference stays right when the tick count wraps round to 0.
        bool due = now || !drawn_ || t - lastDraw_ >= std::max(kMinInterval, kCostFactor * lastCost_);
        // The view paints first: its paint builds the index and fits the widths the picture reads.
        HWND clientWindow = client->ClientWindow();
        if (!now && clientWindow && IsWindowVisible(clientWindow) && GetUpdateRect(clientWindow, nullptr, FALSE))
            due = false;
        if (due) DrawPicture();
    }
    // Taken again, because DrawPicture may have changed the map. It is compared with the rectangle
    // last painted, so an unmoved view costs no repaint.
    const RECT v = Viewport();
    if (!EqualRect(&v, &shownViewport_)) InvalidateRect(window_.get(), nullptr, FALSE);
}

void OverviewWindow::DrawPicture() {
    QuilloClient* client = view_.Client();
    if (!client || !bitmap_ || !bits_) return;
    const DWORD start = GetTickCount();
    const DiagramPicture picture(*client, view_.Painter());
    extents_ = picture.Extents();
    const NodeWindow* root = client->RootWindow();
    // The root's box at the time of drawing is the reference by which NowFromThen and ThenFromNow
    // follow later pans and zooms.
    root_ = root ? root->Box() : Box{0.0f, 1.0f, 0.0f, 1.0f};
    // The diagram and the view's area, so that the view's rectangle is on the picture.
    Bounds e = extents_;
    RECT area{};
    if (client->ClientWindow() && GetClientRect(client->ClientWindow(), &area))
        e.Grow(Box{static_cast<float>(area.left), static_cast<float>(area.right), static_cast<float>(area.top),
                   static_cast<float>(area.bottom)});
    if (e.Empty()) e = Bounds{0.0f, 1.0f, 0.0f, 1.0f};
    // A side of at least 1 keeps the divisions below defined for a diagram without width or
    // height.
    const double w = std::max(1.0, static_cast<double>(e.maxX) - e.minX);
    const double h = std::max(1.0, static_cast<double>(e.maxY) - e.minY);
    // The smaller ratio lets both sides fit. In a picture of 260 by 200, a diagram of 1000 by 500
    // gives 0.252 and 0.384, so 0.252 is used. The lower bound keeps the scale positive when the
    // window is smaller than its margins.
    const double scale = std::max(1e-9, std::min((width_ - 2 * kMargin) / w, (height_ - 2 * kMargin) / h));
    map_.scale = scale;
    // Half the spare room goes on each side, which centres the diagram. In that example the spare
    // width is about 31.7 diagram units, so 15.9 on the left, or 4 pixels.
    map_.originX = e.minX - (width_ / scale - w) / 2;
    map_.originY = e.minY - (height_ / scale - h) / 2;
    DrawOverviewPicture(picture, map_, width_, height_, static_cast<uint32_t*>(bits_));
    key_ = KeyNow();
    drawn_ = true;
    ++pictures_;
    lastDraw_ = GetTickCount();
    // The cost runs from before the DiagramPicture was built, so Refresh spaces the pictures by
    // the whole work.
    lastCost_ = lastDraw_ - start;
    InvalidateRect(window_.get(), nullptr, FALSE);
}

// Carries a point from the view's coordinates at drawing time to the present ones by comparing the
// root's box then and now; the ratio of heights serves both axes. If the root was at 0,0 with
// height 20 and is now at 30,10 with height 40, the point 50,20 becomes 130,50. Without a usable
// root box the point comes back unchanged.
PointF OverviewWindow::NowFromThen(double x, double y) const {
    const NodeWindow* root = view_.Client() ? view_.Client()->RootWindow() : nullptr;
    if (!root || !(root_.Height() > 0.0f)) return {static_cast<float>(x), static_cast<float>(y)};
    const Box& now = root->Box();
    const double s = static_cast<double>(now.Height()) / root_.Height();
    return {static_cast<float>((x - root_.left) * s + now.left), static_cast<float>((y - root_.top) * s + now.top)};
}

// The inverse of NowFromThen. It divides by the root's present height, so that is the one tested
// here.
PointF OverviewWindow::ThenFromNow(double x, double y) const {
    const NodeWindow* root = view_.Client() ? view_.Client()->RootWindow() : nullptr;
    if (!root || !(root->Box().Height() > 0.0f)) return {static_cast<float>(x), static_cast<float>(y)};
    const Box& now = root->Box();
    const double s = static_cast<double>(root_.Height()) / now.Height();
    return {static_cast<float>((x - now.left) * s + root_.left), static_cast<float>((y - now.top) * s + root_.top)};
}

// The view's client area in picture pixels: first taken back to the coordinates of the drawing,
// then through the map. It may reach beyond the picture, which Refresh checks for, and is empty
// before the first picture.
RECT OverviewWindow::Viewport() const {
    QuilloClient* client = view_.Client();
    RECT area{};
    if (!drawn_ || !client || !client->ClientWindow() || !GetClientRect(client->ClientWindow(), &area)) return RECT{};
    const PointF a = ThenFromNow(area.left, area.top), b = ThenFromNow(area.right, area.bottom);
    return RECT{static_cast<LONG>(std::lround(map_.MapX(a.x))), static_cast<LONG>(std::lround(map_.MapY(a.y))),
                static_cast<LONG>(std::lround(map_.MapX(b.x))), static_cast<LONG>(std::lround(map_.MapY(b.y)))};
}

OverviewReport OverviewWindow::Report() {
    OverviewReport report;
    report.exists = static_cast<bool>(window_);
    if (!window_) return report;
    // Forced, so that the report describes the present diagram and not the last timed picture.
    Refresh(true);
    report.visible = IsWindowVisible(window_.get()) != 0;
    RECT r{};
    GetClientRect(window_.get(), &r);
    report.width = r.right;
    report.height = r.bottom;
    report.viewport = Viewport();
    return report;
}

void OverviewWindow::OnPaint() {
    PaintDc paint(window_.get());
    if (!paint) return;
    MemoryDc memory = MakeCompatibleDc(paint.get());
    if (memory && bitmap_) {
        SelectGuard selected(memory.get(), bitmap_.get());
        BitBlt(paint.get(), 0, 0, width_, height_, memory.get(), 0, 0, SRCCOPY);
    }
    const RECT v = Viewport();
    // Declared before its guard, so the pen outlives its selection into the device context.
    Pen pen = MakePen(PS_SOLID, 1, kViewportColour);
    SelectGuard penSelected(paint.get(), pen.get());
    SelectGuard brushSelected(paint.get(), GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges, hence the 1 added to each.
    Rectangle(paint.get(), v.left, v.top, v.right + 1, v.bottom + 1);
    // Refresh compares against this to tell whether the painted rectangle is out of date.
    shownViewport_ = v;
}

// Takes a point in picture pixels and pans the view so that the diagram point there comes to its
// centre, as far as the extents allow.
void OverviewWindow::CentreOn(double x, double y) {
    QuilloClient* client = view_.Client();
    HWND clientWindow = client ? client->ClientWindow() : nullptr;
    RECT area{};
    if (!clientWindow || !GetClientRect(clientWindow, &area)) return;
    // The map holds across zooms and pans, not across a change of the boxes.
    if (!PictureCurrent()) DrawPicture();
    const PointF d = NowFromThen(map_.ClientX(x), map_.ClientY(y));
    // The pan still needed: in a view 800 wide, a point now at 600 gives -200.
    double dx = area.right / 2.0 - d.x, dy = area.bottom / 2.0 - d.y;
    if (!extents_.Empty()) {
        // The extents date from the drawing, so they are brought to present coordinates before
        // they limit the pan.
        const PointF a = NowFromThen(extents_.minX, extents_.minY), b = NowFromThen(extents_.maxX, extents_.maxY);
        dx = ClampPan(dx, a.x, b.x, area.right);
        dy = ClampPan(dy, a.y, b.y, area.bottom);
    }
    const int panX = static_cast<int>(std::lround(dx)), panY = static_cast<int>(std::lround(dy));
    if (panX != 0 || panY != 0) ViewTransform(*client).PanBy(panX, panY, true);
    // Moves the rectangle at once, while a new picture, if one is needed, waits its turn.
    Refresh(false);
}

void OverviewWindow::OnButtonDown(int x, int y) {
    // The capture keeps the moves coming when the pointer leaves the small window. The press
    // itself already centres the view, without waiting for a move.
    SetCapture(window_.get());
    dragging_ = true;
    CentreOn(x, y);
}

void OverviewWindow::OnPointerMove(int x, int y) { CentreOn(x, y); }

// The view's own wheel zoom, about the diagram point under the pointer; a point outside
// the view is brought to its centre first.
void OverviewWindow::OnWheel(WPARAM wParam, LPARAM lParam) {
    QuilloClient* client = view_.Client();
    HWND clientWindow = client ? client->ClientWindow() : nullptr;
    RECT area{};
    if (!clientWindow || !GetClientRect(clientWindow, &area)) return;
    // Unlike the button messages, the wheel message gives screen coordinates.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window_.get(), &p);
    if (!PictureCurrent()) DrawPicture();
    PointF d = NowFromThen(map_.ClientX(p.x), map_.ClientY(p.y));
    POINT at{TruncateToInt(d.x), TruncateToInt(d.y)};
    if (!PtInRect(&area, at)) {
        CentreOn(p.x, p.y);
        // The pan has moved the diagram, so the point is worked out again. The limits on panning
        // can still leave it outside the view, and then the zoom is about the view's middle.
        d = NowFromThen(map_.ClientX(p.x), map_.ClientY(p.y));
        at = POINT{TruncateToInt(d.x), TruncateToInt(d.y)};
        if (!PtInRect(&area, at)) at = POINT{area.right / 2, area.bottom / 2};
    }
    // The message sent on must carry screen coordinates again, this time of the point in the view
    // and not of the pointer.
    ClientToScreen(clientWindow, &at);
    SendMessageA(clientWindow, WM_MOUSEWHEEL, wParam, MAKELPARAM(at.x, at.y));
    Refresh(false);
}

}  // namespace quillo
