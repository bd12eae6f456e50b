// ViewMap: what zoom and pan have done to every box of a client since its layout revision
// last moved (QuilloClient::LayoutRevision): one scale and one translation, so that an
// edge that stood at e then stands at scale × e + offset now, give or take the slack, a
// bound on what the float rounding of the steps has added. Whatever was measured from the
// boxes at that revision (the painter's index) stays true of them through the map.
#pragma once

#include <cmath>

namespace quillo {

struct ViewMap {
    double scale = 1.0;
    double dx = 0.0, dy = 0.0;
    double slack = 0.0;

    bool Identity() const { return scale == 1.0 && dx == 0.0 && dy == 0.0 && slack == 0.0; }
    double X(double x) const { return scale * x + dx; }
    double Y(double y) const { return scale * y + dy; }
    // inner first, then this map.
    ViewMap After(const ViewMap& inner) const {
        return {scale * inner.scale, scale * inner.dx + dx, scale * inner.dy + dy, slack + scale * inner.slack};
    }

    // Box::Scaled and Box::Translated round once per operation, by at most half a unit in the last
    // place of the result (2^-24 of it): an edge scaled about x rounds three times, and the rounding
    // of a term carries into the next through the factor. before and after bound the magnitude of
    // every edge (and of the fixed point) before and after the step.
    static constexpr double kUnit = 1.0 / 16777216.0;
    void Zoom(double factor, double x, double y, double before, double after) {
        scale *= factor;
        dx = (dx - x) * factor + x;
        dy = (dy - y) * factor + y;
        slack = slack * factor + kUnit * (5.0 * factor * before + 2.0 * after);
    }
    void Pan(double tx, double ty, double after) {
        dx += tx;
        dy += ty;
        slack += 2.0 * kUnit * after;
    }
};

}  // namespace quillo
