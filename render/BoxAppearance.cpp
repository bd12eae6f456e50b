// One box's colours, outline, fill, inner frame and label.
#include "render/BoxAppearance.h"

#include "base/TextCalls.h"
#include "base/Truncate.h"
#include "layout/BoxSizing.h"
#include "model/QuilloClient.h"

namespace quillo {
namespace {

// Frozen grey wins over the object and material colours, but in the standard mode a hidden node
// stays black even when frozen.
COLORREF ModeColour(const BoxState& s, int colourMode) {
    if (colourMode == COLOUR_OBJECT) return s.frozen ? kFrozenGrey : s.objectColour;
    if (colourMode == COLOUR_MATERIAL) {
        if (s.frozen) return kFrozenGrey;
        if (!s.standardMaterial) return s.objectColour;
        return RGB(ColourComponent(s.materialColour.r), ColourComponent(s.materialColour.g),
                   ColourComponent(s.materialColour.b));
    }
    // "&Standard" and any other value.
    if (s.nodeHidden) return kBlack;
    return s.frozen ? kFrozenGrey : kBlack;
}

// Integer mean of the three channels: (255, 44, 0) gives 299 / 3 = 99 and counts as dark, (100,
// 100, 100) as light.
bool IsLight(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 >= 100; }

}  // namespace

BoxState ReadBoxState(const NodeWindow& w) {
    BoxState s;
    SceneNode* node = w.node;
    if (!node) return s;
    Interface* ip = w.Host();
    s.hidden = node->IsHidden(0, 0) != 0;
    const DWORD flags = ip ? ip->GetHideFlags() : 0;
    s.hiddenByAll = flags != 0 && node->IsHidden(flags, 0) != 0;
    s.nodeHidden = node->IsNodeHidden(0) != 0;
    s.frozen = node->IsFrozen() != 0;
    s.groupHead = node->IsGroupHead() != 0;
    s.groupMember = node->IsGroupMember() != 0;
    s.objectColour = node->GetWireColor();
    if (Material* material = node->GetMaterial()) {
        s.standardMaterial = material->ClassID() == STANDARD_MATERIAL_CLASS_ID;
        if (s.standardMaterial) s.materialColour = material->GetColor(ip ? ip->GetCurrentTime() : 0);
    }
    return s;
}

COLORREF FrozenShade(const BoxState& state) { return state.frozen ? kFrozenGrey : kWhite; }

BYTE ColourComponent(float k) {
    if (!(k > 0.0f)) k = 0.0f;  // NaN too
    if (k > 1.0f) k = 1.0f;
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 gives 255.5, cut to 255, so
    // the byte can't wrap.
    return static_cast<BYTE>(TruncateToInt(0.5f + k * 255.0f) & 0xFF);
}

// Orphan takes precedence over selected, and both over the mode colour; only the last case can
// choose a hatched brush, so the hatch set here has no effect on the other two.
BoxColours ChooseBoxColours(const NodeWindow& w, const BoxState& s, int colourMode) {
    BoxColours c;
    c.hatch = s.hidden ? (s.hiddenByAll ? HS_DIAGCROSS : HS_FDIAGONAL) : HS_BDIAGONAL;
    c.style = BS_SOLID;
    COLORREF box;
    if (w.orphan) {
        c.text = kOrphanTextGrey;
        box = kWhite;
    } else if (w.selected) {
        c.text = kBlack;
        box = kWhite;
    } else {
        box = ModeColour(s, colourMode);
        c.style = s.nodeHidden ? BS_HATCHED : BS_SOLID;
        c.text = IsLight(box) || c.style == BS_HATCHED ? kBlack : kWhite;
    }
    // A hatched brush draws its lines in the brush colour and the gaps in the background colour,
    // so a hidden node's own colour shows in the gaps. A hidden node's orphan or selected box
    // keeps a solid brush and is filled with FrozenShade: grey if frozen, else white.
    if (s.nodeHidden) {
        c.background = box;
        c.brush = FrozenShade(s);
    } else {
        c.background = FrozenShade(s);
        c.brush = box;
    }
    return c;
}

Brush BoxBrush(const NodeWindow& w, const BoxState& state, int colourMode, HDC dc) {
    const BoxColours c = ChooseBoxColours(w, state, colourMode);
    SetTextColor(dc, c.text);
    SetBkColor(dc, c.background);
    LOGBRUSH description{c.style, c.brush, static_cast<ULONG_PTR>(c.hatch)};
    return MakeBrush(description);
}

Pen BoxPen(const NodeWindow& w, const BoxState& state) {
    const int width = state.groupHead ? 3 : 1;
    COLORREF colour = kBlack;
    if (!w.selected && (state.groupHead || state.groupMember)) colour = kGroupOutlineBlue;
    return MakePen(PS_INSIDEFRAME, width, colour);
}

bool OutsideUpdate(const NodeWindow& w, const RECT& update) {
    const Box& b = w.Box();
    return static_cast<float>(update.right) < b.left || static_cast<float>(update.left) > b.right ||
           static_cast<float>(update.bottom) < b.top || static_cast<float>(update.top) > b.bottom;
}

void DrawBox(const NodeWindow& w, HDC dc, const RECT& update, int colourMode) {
    if (!w.node || w.IsRootBox()) return;
    if (OutsideUpdate(w, update)) return;
    DrawBoxAt(w, w.Box(), dc, colourMode);
}

void DrawBoxAt(const NodeWindow& w, const Box& b, HDC dc, int colourMode) {
    const BoxState state = ReadBoxState(w);
    Brush brush = BoxBrush(w, state, colourMode, dc);
    Pen pen = BoxPen(w, state);
    SelectGuard brushSelected(dc, brush.get());
    SelectGuard penSelected(dc, pen.get());
    const int left = TruncateToInt(b.left), top = TruncateToInt(b.top);
    const int right = TruncateToInt(b.right), bottom = TruncateToInt(b.bottom);
    // Hatch patterns start at the box's corner (the brush origin is in device pixels: a
    // picture painted in bands moves the DC's origin).
    POINT corner{left, top};
    LPtoDP(dc, &corner, 1);
    SetBrushOrgEx(dc, corner.x, corner.y, nullptr);
    SetBkMode(dc, OPAQUE);
    Rectangle(dc, left, top, right, bottom);
    if (w.collapsed)
        Rectangle(dc, TruncateToInt(b.left + kCollapsedInset), TruncateToInt(b.top + kCollapsedInset),
                  TruncateToInt(b.right - kCollapsedInset), TruncateToInt(b.bottom - kCollapsedInset));
    const float height = b.Height();
    if (!LabelDrawnAt(height)) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
    const CStr label = LabelText(w);
    DrawTextAt(dc, TruncateToInt(b.Centre().x), TruncateToInt(b.bottom - height * kBaselineRaise), label.data(),
               label.Length());
}

}  // namespace quillo
