// DiagramPicture: what a picture draws, and its painting through the view's own box and
// line drawing.
#include "render/DiagramPicture.h"

#include "base/Handles.h"
#include "render/BoxAppearance.h"
#include "render/PaintLabels.h"

#include <cmath>

namespace quillo {
namespace {

// The arrowhead's barbs stand 5 pixels off a line; one more for the pen.
constexpr float kBarbReach = 6.0f;

}  // namespace

// Called from the initialiser list, as index_ is a reference that must be bound there. Settle may
// change box widths, so the index is fetched last. The picture owns neither the client nor the
// index, so the client and the painter must outlive it.
const DiagramIndex& DiagramPicture::SettledIndex(QuilloClient& client, DiagramPainter& painter) {
    client.SettleBoxes();
    painter.Settle(client);
    return painter.Index(client);
}

DiagramPicture::DiagramPicture(QuilloClient& client, DiagramPainter& painter)
    : client_(client), index_(SettledIndex(client, painter)) {}

bool DiagramPicture::DrawsBox(int rank) const {
    const NodeWindow& w = *index_.Box(rank);
    return w.node && !w.IsRootBox() && client_.IsShownCategory(index_.Category(rank));
}

// Judges the length by the boxes in client pixels, so the answer does not depend on a picture's
// scale. Neither end is asked about through DrawsBox.
bool DiagramPicture::DrawsParentLine(int rank) const {
    const NodeWindow& w = *index_.Box(rank);
    return index_.HasLine(rank) && w.parent && ShapeOfLink(*w.parent, w).drawn;
}

bool DiagramPicture::DrawsTargetLine(int i) const {
    const DiagramIndex::TargetLink& t = index_.TargetLinks()[static_cast<size_t>(i)];
    return ShapeOfLink(*t.source, *t.end).drawn;
}

// Lines are added besides the boxes because their barbs stand off the line and their ends need not
// be drawn boxes.
Bounds DiagramPicture::Extents() const {
    Bounds b;
    ForEachBox([&](int, const NodeWindow& w) { b.Grow(w.Box()); });
    ForEachLine([&](const NodeWindow& source, const NodeWindow& end, bool) {
        b.Grow(LineBounds(source.Box(), end.Box(), kBarbReach));
    });
    return b;
}

void DiagramPicture::PaintArea(HDC dc, const PictureMap& map, const RECT& area) const {
    RECT fill = area;
    InflateRect(&fill, 1, 1);
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // A client without a root box still gets the background; the font below needs the root's
    // height.
    const NodeWindow* root = client_.RootWindow();
    if (!root) return;
    // The area in client pixels, grown by what a line reaches beyond its end points.
    const float reach = kLineReach / static_cast<float>(map.scale) + 1.0f;
    // Rounds outwards, so that nothing at the edge is lost. With scale 0.5 and originX 100, an
    // area.left of 10 is client x 10 / 0.5 + 100 = 120, less a reach of 2 * kLineReach + 1.
    const RECT client{static_cast<LONG>(std::floor(map.ClientX(area.left) - reach)),
                      static_cast<LONG>(std::floor(map.ClientY(area.top) - reach)),
                      static_cast<LONG>(std::ceil(map.ClientX(area.right) + reach)),
                      static_cast<LONG>(std::ceil(map.ClientY(area.bottom) + reach))};
    // One font serves every label. It is declared before its guard, so it is deselected before it
    // is destroyed.
    Font font = CreateLabelFont(PaintFontHeight(map.Map(root->Box()).Height()));
    SelectGuard fontSelected(dc, font.get());
    SelectGuard blackPen(dc, GetStockObject(BLACK_PEN));
    index_.LinesMeeting(client, [&](int rank) {
        if (DrawsParentLine(rank)) {
            const NodeWindow& w = *index_.Box(rank);
            // The nodes give the pen and the mapped boxes give the place; false says that the
            // black pen is selected.
            DrawLinkAt(dc, *w.parent, w, map.Map(w.parent->Box()), map.Map(w.Box()), false);
        }
        return true;
    });
    SelectGuard whitePen(dc, GetStockObject(WHITE_PEN));
    index_.TargetLinksMeeting(client, [&](int i) {
        if (DrawsTargetLine(i)) {
            const DiagramIndex::TargetLink& t = index_.TargetLinks()[static_cast<size_t>(i)];
            DrawLinkAt(dc, *t.source, *t.end, map.Map(t.source->Box()), map.Map(t.end->Box()), true);
        }
        return true;
    });
    // The boxes come last, so they cover the line ends that run to their centres.
    index_.BoxesMeeting(client, [&](int rank) {
        if (DrawsBox(rank)) DrawBoxAt(*index_.Box(rank), map.Map(index_.Box(rank)->Box()), dc, client_.colourMode);
        return true;
    });
}

}  // namespace quillo
