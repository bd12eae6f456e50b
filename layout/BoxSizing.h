// Box sizes from labels: the label text, fitting a box's width to its label as measured in
// a DC, and sizing one box or all of them with the reference font (TreeLayout::SizeBoxes).
#pragma once

#include "base/Handles.h"
#include "model/NodeWindow.h"

namespace quillo {

// The node's name, followed by its material's name in brackets while the client shows
// material names: "Box01(Wood)".
CStr LabelText(const NodeWindow& w);
// Re-computes the width from the label measured with the font selected in dc; the box
// keeps its centre and its height.
void FitWidthToLabel(NodeWindow& w, HDC dc);
// The arithmetic of FitWidthToLabel for a measured label extent cx × cy.
void FitWidthToExtent(NodeWindow& w, int cx, int cy);
// The reference font of label measurement (cell height 100, the system's face).
Font CreateReferenceFont();

// A device context with the reference font selected, kept for the sizing of many single
// boxes (a burst of new boxes) instead of a DC and a font made for each. A memory DC of
// the window's device, so the window's own DC is left as the painter expects it.
//
// Labels of printable ASCII are measured by adding up the characters' widths, which is
// what the text-extent call does for them; that is checked once, on a set of probes, and
// without agreement every label goes to the call.
class ReferenceMeasure {
public:
    explicit ReferenceMeasure(HWND window);
    ReferenceMeasure(const ReferenceMeasure&) = delete;
    ReferenceMeasure& operator=(const ReferenceMeasure&) = delete;
    HDC get() const { return dc_.get(); }
    // The extent GetTextExtentPoint32 gives for the text in this DC.
    SIZE Extent(const char* text, int length) const;

private:
    static constexpr int kFirstSummed = 0x20;
    static constexpr int kLastSummed = 0x7E;
    bool SumsAgree();

    MemoryDc dc_;
    Font font_;
    SelectGuard selected_;
    INT widths_[kLastSummed + 1] = {};
    LONG height_ = 0;
    bool summed_ = false;
};

// FitWidthToLabel with the label measured by a kept reference DC.
void FitWidthToLabel(NodeWindow& w, const ReferenceMeasure& measure);

}  // namespace quillo
