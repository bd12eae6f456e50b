// The paint font and the fit of the boxes' widths to their labels at paint time.
#pragma once

#include "base/Handles.h"
#include "layout/BoxSizing.h"
#include "model/QuilloClient.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillo {

// The paint font's cell height, trunc(0.8 × the box height) and at least 1: 12 at the
// reference scale. The paint font is the labels' font (CreateLabelFont) at that height.
int PaintFontHeight(float boxHeight);

// The labels' widths in box heights (cx div cy + 1) as the painter's width fit last
// measured them, with the paint font's cell height and the label's form they were measured
// for, kept by the slot of the box's handle: a paint measures a label again only when the
// font or the label changed, and a name is measured from the copy its slot keeps, without
// reading the scene node. A slot's fit holds while the slot's label revision
// (model/WindowSlots.h) is the one it was measured at.
class LabelFits {
public:
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    // The width in box heights that the label of w (whose handle has slot, or kNoSlot)
    // asks for in the measurer's font, of cell height fontHeight.
    int Units(const QuilloClient& client, size_t slot, NodeWindow& w, const LabelMeasurer& measurer, int fontHeight);
    // Everything kept goes (another client's slots are not this one's).
    void Forget();
    size_t Bytes() const { return fits_.capacity() * sizeof(Fit); }

private:
    // Eight bytes a slot, as a pass over a million reads them: the label revision, the
    // units, the font height (0: nothing kept; paint fonts taller than 255 pixels and
    // widths beyond 65535 units are measured every time) and the form with whether material
    // names were shown.
    struct Fit {
        unsigned revision = 0;
        unsigned short units = 0;
        unsigned char fontHeight = 0;
        unsigned char form = 0;
    };
    static constexpr unsigned char kMaterialNames = 0x80;
    std::vector<Fit> fits_;
    unsigned wraps_ = 0;
    std::string label_;
};

}  // namespace quillo
