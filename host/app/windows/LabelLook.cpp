// Label looks by contrast.
#include "windows/LabelLook.h"

#include <algorithm>
#include <cmath>

namespace scenehost {

namespace {

// Picks a label's colours by contrast: channels are made linear, weighted into a luminance and
// compared as ratios against kLegibleContrast.
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kLightBackdrop = RGB(232, 232, 232);
constexpr COLORREF kDarkBackdrop = RGB(24, 24, 24);

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF c) {
    return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) + 0.0722 * Channel(GetBValue(c));
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

LabelLook LabelLookFor(COLORREF text, bool selected, COLORREF pane) {
    LabelLook look;
    look.text = text;
    if (selected) {
        look.boxed = look.framed = true;
        // Yellow (255, 255, 0) on white reaches only about 1.07, so it gets the dark backdrop and
        // a white frame.
        const bool light = ContrastRatio(text, kHighlight) < kLegibleContrast;
        look.backdrop = light ? kDarkBackdrop : kHighlight;
        look.frame = light ? kHighlight : kDarkBackdrop;
        return look;
    }
    look.backdrop = pane;
    if (ContrastRatio(text, pane) >= kLegibleContrast) return look;
    look.boxed = true;
    // Grey 160 on a pane of grey 112 has a ratio of about 1.9, so it is boxed; the light tone
    // gives 2.1 and the dark one 6.8, so dark wins.
    look.backdrop =
        ContrastRatio(text, kLightBackdrop) >= ContrastRatio(text, kDarkBackdrop) ? kLightBackdrop : kDarkBackdrop;
    return look;
}

}  // namespace scenehost
