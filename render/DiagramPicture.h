// DiagramPicture: the whole diagram as the view paints it, for pictures of it drawn beyond
// the client window (the exported picture, the overview). It walks what the painter's
// index walks (the drawn boxes, the lines to their parents and the target lines, each kind
// in paint order), so that a picture leaves out what the view leaves out (boxes folded
// away or filtered, lines too long to draw); PictureMap takes client pixels to a picture's
// pixels by one scale and one offset.
#pragma once

#include "render/DiagramIndex.h"
#include "render/DiagramPainter.h"
#include "render/LinkDrawing.h"

namespace quillo {

struct PictureMap {
    // The client point at the picture's (0, 0), and picture pixels per client pixel.
    double originX = 0.0, originY = 0.0;
    double scale = 1.0;

    Box Map(const Box& b) const {
        return {MapX(b.left), MapX(b.right), MapY(b.top), MapY(b.bottom)};
    }
    float MapX(float x) const { return static_cast<float>((x - originX) * scale); }
    float MapY(float y) const { return static_cast<float>((y - originY) * scale); }
    double ClientX(double x) const { return x / scale + originX; }
    double ClientY(double y) const { return y / scale + originY; }
};

class DiagramPicture {
public:
    // The painter is settled first: its index and the boxes' widths are those of the
    // client's next paint.
    DiagramPicture(QuilloClient& client, DiagramPainter& painter);

    QuilloClient& Client() const { return client_; }
    const DiagramIndex& Index() const { return index_; }

    // Every shown box and every drawn line with its arrowhead, in client pixels; empty
    // when nothing is drawn.
    Bounds Extents() const;
    // How many boxes and lines a picture draws (for progress).
    int BoxCount() const { return index_.Count(); }

    bool DrawsBox(int rank) const;
    // The line from rank's box to its parent's is drawn (the view draws it at its scale).
    bool DrawsParentLine(int rank) const;
    bool DrawsTargetLine(int i) const;

    // visit(source, end, targetLine) for each drawn line, the lines to parents first, then
    // the target lines, each in paint order.
    template <class Visit>
    void ForEachLine(Visit visit) const {
        for (int rank = 1; rank < index_.Count(); ++rank)
            if (DrawsParentLine(rank)) visit(*index_.Box(rank)->parent, *index_.Box(rank), false);
        const std::vector<DiagramIndex::TargetLink>& targets = index_.TargetLinks();
        for (int i = 0; i < static_cast<int>(targets.size()); ++i)
            if (DrawsTargetLine(i)) visit(*targets[i].source, *targets[i].end, true);
    }
    // visit(rank, box) for each drawn box in paint order.
    template <class Visit>
    void ForEachBox(Visit visit) const {
        for (int rank = 1; rank < index_.Count(); ++rank)
            if (DrawsBox(rank)) visit(rank, *index_.Box(rank));
    }

    // Draws into dc (its origin at the picture's (0, 0)) what meets the picture's rectangle
    // area, as the view's painter does: the background, the lines, the target lines and the
    // boxes with their labels, each box at its mapped rectangle, with the paint font of the
    // mapped box height.
    void PaintArea(HDC dc, const PictureMap& map, const RECT& area) const;

private:
    static const DiagramIndex& SettledIndex(QuilloClient& client, DiagramPainter& painter);

    QuilloClient& client_;
    const DiagramIndex& index_;
};

}  // namespace quillo
