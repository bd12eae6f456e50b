// The marks drawn around boxes for the keyboard, after the boxes: the find's highlight of
// its current match (a frame outside the box, in a colour no box has), and the focus
// rectangle of the focused box, a dotted frame around that, drawn only while the client
// window has the keyboard focus. Both stay within kMarkReach of the box, and neither is
// drawn for a box that is not (folded into a collapsed box, or of a hidden category).
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

constexpr COLORREF kFoundHighlight = RGB(255, 128, 0);

// Whether the box is drawn: in the diagram below the root's box, of a shown category, and
// not folded into a collapsed box.
bool IsDrawnBox(const QuilloClient& client, const NodeWindow& box);
void DrawBoxMarks(const QuilloClient& client, HDC dc, const RECT& update);

}  // namespace quillo
