// How one box looks: its fill, text and background colours from the colour mode and the
// node's state in the host (hidden, frozen, groups, colours) and in the diagram (selected,
// orphan), its outline, the inner frame of a collapsed box and its label.
#pragma once

#include "base/Handles.h"
#include "model/NodeWindow.h"

namespace quillo {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFrozenGrey = RGB(128, 128, 128);
constexpr COLORREF kOrphanTextGrey = RGB(127, 127, 127);
constexpr COLORREF kGroupOutlineBlue = RGB(0, 0, 255);
// A collapsed box's inner frame stands this far inside it.
constexpr int kCollapsedInset = 4;
// The bottom of the label's text cell stands this part of the box's height above its bottom.
constexpr float kBaselineRaise = 0.2f;

// Everything BoxBrush decides, as data: the brush (style, colour, hatch) and the colours
// it leaves in the DC.
struct BoxColours {
    UINT style = BS_SOLID;
    COLORREF brush = kBlack;
    LONG hatch = HS_BDIAGONAL;
    COLORREF text = kWhite;
    COLORREF background = kWhite;
};

// The host's state of a box's node as its appearance reads it, asked once per drawn box.
struct BoxState {
    bool hidden = false;       // IsHidden: hidden query with hide flags 0
    bool hiddenByAll = false;  // IsHidden(all): with the host's current hide flags (0 without any)
    bool nodeHidden = false;   // IsNodeHidden
    bool frozen = false;
    bool groupHead = false;
    bool groupMember = false;
    COLORREF objectColour = kBlack;
    bool standardMaterial = false;  // a material of class (2, 0)
    Color materialColour;           // at the host's current time
};

BoxState ReadBoxState(const NodeWindow& w);
// frozen grey for a frozen node, else white.
COLORREF FrozenShade(const BoxState& state);
BoxColours ChooseBoxColours(const NodeWindow& w, const BoxState& state, int colourMode);
// A material colour component (0 to 1) as a byte; values outside are held at the ends.
BYTE ColourComponent(float k);
// The fill brush; sets dc's text and background colours as ChooseBoxColours says.
Brush BoxBrush(const NodeWindow& w, const BoxState& state, int colourMode, HDC dc);
// The outline: 3 pixels for a group head, else 1; black when selected, else blue for
// group heads and members, else black; drawn inside the frame.
Pen BoxPen(const NodeWindow& w, const BoxState& state);

// Labels are drawn on boxes more than 8 pixels high.
inline bool LabelDrawnAt(float boxHeight) { return boxHeight > 8.0f; }

// A box lies entirely outside the update rectangle (the test that saves its drawing).
bool OutsideUpdate(const NodeWindow& w, const RECT& update);
// Draws the box as it stands (its width already fitted to the label), unless it is the
// root's or lies outside the update rectangle: outline and fill, the inner frame when
// collapsed, the label when the box is more than 8 pixels high. dc's font is the paint font.
void DrawBox(const NodeWindow& w, HDC dc, const RECT& update, int colourMode);
// The same for the box's node drawn at the rectangle b (a picture of the diagram at another
// scale or place): everything DrawBox draws, from b instead of the window's own box.
void DrawBoxAt(const NodeWindow& w, const Box& b, HDC dc, int colourMode);

}  // namespace quillo
