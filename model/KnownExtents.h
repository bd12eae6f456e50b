// KnownExtents: the whole diagram's extents (ViewTransform::DiagramExtents: every box of the
// root's tree but the root's own, collapsed or not) as last measured, in two parts: the
// boxes of the painting's walk (ranks after the root's in render/DiagramIndex) and those
// below collapsed boxes. Current while the client's geometry revision is the one they were
// measured at. Zoom and pan take them along with the boxes: every edge goes through the
// same float operations, each one monotonic, so the image of the extreme edge is the
// extreme of the images, to the bit. The painter's width fit measures the walk's part
// afresh as it fits (it leaves the other part alone).
#pragma once

#include "model/Box.h"

namespace quillo {

struct KnownExtents {
    Bounds walked;
    Bounds hidden;
    unsigned long long revision = 0;

    Bounds All() const {
        Bounds b = walked;
        b.Grow(hidden);
        return b;
    }
    void Scale(float factor, float x, float y) {
        Map(walked, [&](const Box& b) { return b.Scaled(factor, x, y); });
        Map(hidden, [&](const Box& b) { return b.Scaled(factor, x, y); });
    }
    void Translate(float dx, float dy) {
        Map(walked, [&](const Box& b) { return b.Translated(dx, dy); });
        Map(hidden, [&](const Box& b) { return b.Translated(dx, dy); });
    }

private:
    template <class Edges>
    static void Map(Bounds& b, Edges edges) {
        if (b.Empty()) return;
        const Box m = edges(Box{b.minX, b.maxX, b.minY, b.maxY});
        b = {m.left, m.right, m.top, m.bottom};
    }
};

}  // namespace quillo
