// What a drag shows on the client window without repainting it: the rubber band of a
// region selection (DrawFocusRect) and the lines from the boxes being linked to the
// pointer (the white pen in XOR mode). Both are drawn straight onto the window and taken
// off by drawing them once more, so this remembers exactly what it drew and always takes
// off that, whatever has become of the boxes or the drag meanwhile. A paint of the window
// would draw over part of it; the paint takes it off first and has it drawn again after.
#pragma once

#include <windows.h>

#include <vector>

namespace quillo {

class DragFeedback {
public:
    bool Shown() const { return kind_ != Kind::None; }
    bool ShowsBand() const { return kind_ == Kind::Band; }
    bool ShowsLines() const { return kind_ == Kind::Lines; }
    // The band's rectangle while one is shown.
    const RECT& Band() const { return band_; }

    // Takes off what is shown and draws the band between the two corners (nothing for a
    // single point).
    void ShowBand(HWND window, POINT corner, POINT other);
    // Takes off what is shown and draws a line from end to each of centres.
    void ShowLines(HWND window, POINT end, const std::vector<POINT>& centres);
    // Takes off what is shown.
    void Erase(HWND window);
    // The window is gone, and what was drawn on it with it.
    void Forget() {
        kind_ = Kind::None;
        suspended_ = false;
    }

    // Around a paint: the feedback leaves the screen and comes back as it was.
    void Suspend(HWND window);
    void Resume(HWND window);

private:
    enum class Kind { None, Band, Lines };
    void Draw(HWND window) const;

    Kind kind_ = Kind::None;
    bool suspended_ = false;
    RECT band_{};
    // Pairs of points (the pointer, a centre), one pair per line, as PolyPolyline takes them.
    std::vector<POINT> lineEnds_;
    std::vector<DWORD> lineCounts_;
};

// The rectangle with the two points as corners (left <= right, top <= bottom).
RECT RectBetween(POINT a, POINT b);

}  // namespace quillo
