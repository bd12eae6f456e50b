// How the viewport pane draws a node's label so that it can be read whatever the node's
// object colour: the text keeps that colour; a label that would not stand out from the
// pane's grey gets a backdrop of a light or a dark tone, whichever reads better; a
// selected one the white highlight (or, for a light colour, a dark one), always framed, so
// a selection never looks like a backdrop.
#pragma once

#include <windows.h>

namespace scenehost {

// The contrast ratio of two colours as accessibility guidelines define it: 1 (none) to
// 21 (black on white), from their relative luminance.
double ContrastRatio(COLORREF a, COLORREF b);

struct LabelLook {
    COLORREF text;
    bool boxed = false;     // a backdrop is drawn behind the text
    COLORREF backdrop = 0;  // what the text is read against (the pane when not boxed)
    bool framed = false;    // the backdrop has a frame (a selected label's)
    COLORREF frame = 0;
};

// Every look reads at this ratio at least.
constexpr double kLegibleContrast = 3.0;

LabelLook LabelLookFor(COLORREF text, bool selected, COLORREF pane);

}  // namespace scenehost
