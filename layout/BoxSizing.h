// Box sizes from labels: the label text, fitting a box's width to its label as measured in
// a DC, and sizing one box or all of them with the reference font (TreeLayout::SizeBoxes).
#pragma once

#include "base/Handles.h"
#include "base/Truncate.h"
#include "layout/LabelMeasure.h"
#include "model/NodeWindow.h"

#include <string>

namespace quillo {

// The node's name, followed by its material's name in brackets while the client shows
// material names: "Box01(Wood)".
CStr LabelText(const NodeWindow& w);
// What the label is made of. Two boxes' labels of the same node and form read the same.
LabelForm FormOfLabel(const NodeWindow& w);
// The label's extent in the measurer's font.
SIZE MeasureLabel(const NodeWindow& w, const LabelMeasurer& measurer);
// Re-computes the width from the label measured with the font selected in dc; the box
// keeps its centre and its height.
void FitWidthToLabel(NodeWindow& w, HDC dc);
void FitWidthToLabel(NodeWindow& w, const LabelMeasurer& measurer);
// The arithmetic of FitWidthToLabel for a measured label extent cx × cy.
void FitWidthToExtent(NodeWindow& w, int cx, int cy);
// The same in two steps: the width in box heights a label extent asks for (cx div cy + 1,
// or 1 without a height), and the fit to that many heights.
int WidthUnits(int cx, int cy);
void FitWidthToUnits(NodeWindow& w, int units);
// True when fitting again to units would leave the box exactly as it is (the centre
// arithmetic can round on the first fits of a box far from the origin).
bool FitsUnits(const NodeWindow& w, int units);
// The box FitWidthToUnits makes of b: units box heights wide about its centre (half the
// width rounded down to whole pixels).
inline Box FittedToUnits(const Box& b, int units) {
    const float centre = b.Centre().x;
    const float d = static_cast<float>(TruncateToInt(b.Height() * static_cast<float>(units)) >> 1);
    return {centre - d, centre + d, b.top, b.bottom};
}
// The label (LabelText) into out.
void ComposeLabelText(const NodeWindow& w, std::string& out);
// The labels' font at a cell height (the system's face, in the modern family).
Font CreateLabelFont(int cellHeight);
// The reference font of label measurement: the labels' font at cell height 100.
Font CreateReferenceFont();

// A device context with the reference font selected and its label measurer, kept for the
// sizing of many single boxes (a burst of new boxes) instead of a DC and a font made for
// each. A memory DC of the window's device, so the window's own DC is left as the painter
// expects it.
class ReferenceMeasure {
public:
    explicit ReferenceMeasure(HWND window);
    ReferenceMeasure(const ReferenceMeasure&) = delete;
    ReferenceMeasure& operator=(const ReferenceMeasure&) = delete;
    HDC get() const { return dc_.get(); }
    const LabelMeasurer& Measurer() const { return measurer_; }

private:
    MemoryDc dc_;
    Font font_;
    SelectGuard selected_;
    LabelMeasurer measurer_;
};

}  // namespace quillo
