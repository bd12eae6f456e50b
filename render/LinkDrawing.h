// One line of the diagram: from the centre of its source box to the centre of its end box,
// with an arrowhead at the midpoint pointing to the end, in the pen its situation asks for.
#pragma once

#include "model/NodeWindow.h"

#include <windows.h>

namespace quillo {

// Lines this long or longer (Manhattan, in whole pixels) are not drawn.
constexpr int kMaxLinkLength = 15535;

// The pen of a line: either the one selected in the DC (stock black for parent lines,
// stock white for target lines) or a created one of the given colour.
struct LinkPen {
    bool created = false;
    COLORREF colour = 0;
};
LinkPen ChooseLinkPen(const NodeWindow& source, const NodeWindow& end, bool currentPenIsWhite);

// The points a line is drawn through, truncated: the line, then the two barbs to the tip.
struct LinkShape {
    bool drawn = false;  // false for lines of kMaxLinkLength or more
    POINT from{}, to{};
    POINT barb1{}, barb2{}, tip{};
};
LinkShape ShapeOfLink(const NodeWindow& source, const NodeWindow& end);
// The line between the centres of two rectangles (boxes drawn at another scale or place).
LinkShape ShapeOfLink(const Box& source, const Box& end);

// Draws the line; targetLine says the stock white pen is the one selected.
void DrawLink(HDC dc, const NodeWindow& source, const NodeWindow& end, bool targetLine);
// The same line with its ends' boxes drawn at the given rectangles.
void DrawLinkAt(HDC dc, const NodeWindow& source, const NodeWindow& end, const Box& sourceBox, const Box& endBox,
                bool targetLine);

}  // namespace quillo
