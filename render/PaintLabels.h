// The paint font and the fit of the boxes' widths to their labels at paint time.
#pragma once

#include "base/Handles.h"
#include "layout/BoxSizing.h"
#include "model/NodeWindow.h"
#include "render/LabelTexts.h"

#include <string>

namespace quillo {

// The paint font's cell height, trunc(0.8 × the box height) and at least 1: 12 at the
// reference scale. The paint font is the labels' font (CreateLabelFont) at that height.
int PaintFontHeight(float boxHeight);

// Fits boxes' widths to their labels in the paint font selected in a DC. A box keeps its
// label's width in box heights with the font height and label form it was measured for,
// so a label is measured again only when one of them changed; with a store of label
// copies, a label whose form still holds is measured from its copy.
class PaintFit {
public:
    PaintFit(HDC dc, int fontHeight, LabelTexts* texts = nullptr)
        : measurer_(dc), fontHeight_(fontHeight), texts_(texts) {}

    // Fits w; true when fitting it again would change nothing.
    bool Fit(NodeWindow& w) const;
    // The width in box heights w's label asks for, measured now or remembered.
    int Units(NodeWindow& w) const;

private:
    SIZE Measure(NodeWindow& w, LabelForm form) const;

    LabelMeasurer measurer_;
    int fontHeight_;
    LabelTexts* texts_;
    mutable std::string label_;
};

}  // namespace quillo
