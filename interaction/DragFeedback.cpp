/*
 * Draws and removes drag feedback through one routine, Draw, which inverts pixels, so a second
 * call with the same stored shape restores the screen. ShowBand and ShowLines take off the old
 * shape before they overwrite the stored one, since only the old data can undo the old drawing.
 * Suspend takes the shape off but keeps it stored for Resume.
 */
#include "interaction/DragFeedback.h"

#include "base/Handles.h"

namespace quillo {
namespace {

// The window's DC as it was before, whatever the drawing changed in it: the client
// window's class owns its DC, so a change left behind would reach the next paint.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : dc_(dc), saved_(dc ? SaveDC(dc) : 0) {}
    ~SavedDcState() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

// The window's DC keeps its attributes between uses, so each call sets the same colours and
// background mode; the erasing call has to run with what the drawing call used.
void DrawBand(HDC dc, const RECT& band) {
    SelectGuard pen(dc, GetStockObject(BLACK_PEN));
    SelectGuard brush(dc, GetStockObject(BLACK_BRUSH));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &band);
}

void DrawLines(HDC dc, const std::vector<POINT>& ends, const std::vector<DWORD>& counts) {
    SelectGuard pen(dc, GetStockObject(WHITE_PEN));
    SetROP2(dc, R2_XORPEN);
    PolyPolyline(dc, ends.data(), counts.data(), static_cast<DWORD>(counts.size()));
}

bool SinglePoint(const RECT& r) { return r.left == r.right && r.top == r.bottom; }

}  // namespace

RECT RectBetween(POINT a, POINT b) {
    return RECT{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

void DragFeedback::Draw(HWND window) const {
    if (kind_ == Kind::None) return;
    WindowDc dc(window);
    if (!dc) return;
    // Declared after dc, so it is destroyed first and the state is restored before the DC is
    // released.
    SavedDcState state(dc.get());
    if (kind_ == Kind::Band)
        DrawBand(dc.get(), band_);
    else
        DrawLines(dc.get(), lineEnds_, lineCounts_);
}

void DragFeedback::ShowBand(HWND window, POINT corner, POINT other) {
    Erase(window);
    const RECT band = RectBetween(corner, other);
    // Erase has already cleared the kind, so a drag back onto its press point leaves nothing
    // shown.
    if (SinglePoint(band)) return;
    band_ = band;
    kind_ = Kind::Band;
    Draw(window);
}

void DragFeedback::ShowLines(HWND window, POINT end, const std::vector<POINT>& centres) {
    Erase(window);
    if (centres.empty()) return;
    lineEnds_.clear();
    lineEnds_.reserve(centres.size() * 2);
    for (const POINT& centre : centres) {
        lineEnds_.push_back(end);
        lineEnds_.push_back(centre);
    }
    // Each line is a polyline of two points: three centres give six points and the counts 2, 2, 2.
    lineCounts_.assign(centres.size(), 2);
    kind_ = Kind::Lines;
    Draw(window);
}

void DragFeedback::Erase(HWND window) {
    // A suspended shape is already off the screen; drawing it here would put it back.
    if (!suspended_) Draw(window);
    kind_ = Kind::None;
    suspended_ = false;
}

void DragFeedback::Suspend(HWND window) {
    if (kind_ == Kind::None || suspended_) return;
    Draw(window);
    suspended_ = true;
}

void DragFeedback::Resume(HWND window) {
    if (!suspended_) return;
    suspended_ = false;
    Draw(window);
}

}  // namespace quillo
