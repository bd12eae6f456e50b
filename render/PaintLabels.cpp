#include "render/PaintLabels.h"

#include "layout/BoxSizing.h"
#include "model/NodeHandleTable.h"

#include <cstring>

namespace quillo {
namespace {

constexpr double kFontToBox = 0.8;

}  // namespace

int PaintFontHeight(float boxHeight) {
    const double h = kFontToBox * static_cast<double>(boxHeight);
    if (!(h >= 1.0)) return 1;
    return h >= 2147483647.0 ? 2147483647 : static_cast<int>(h);
}

int LabelFits::Units(const QuilloClient& client, size_t slot, NodeWindow& w, const LabelMeasurer& measurer,
                     int fontHeight) {
    if (slot == kNoSlot) {
        const SIZE extent = MeasureLabel(w, measurer);
        return WidthUnits(extent.cx, extent.cy);
    }
    if (slot >= fits_.size()) fits_.resize(slot + 1);
    Fit& fit = fits_[slot];
    const unsigned revision = client.Handles().LabelRevision(slot);
    const bool sameLabel = fit.form != LabelForm::Unmeasured && fit.revision == revision;
    // Without material names every label is the node's name; with them, the form of a
    // label that has not changed is the one it had.
    LabelForm form = LabelForm::Name;
    if (client.showMaterialNames) form = sameLabel && fit.materialNames ? fit.form : FormOfLabel(w);
    const bool sameText = sameLabel && fit.form == form;
    if (sameText && fit.fontHeight == fontHeight) return fit.units;
    SIZE extent;
    if (sameText && texts_.Has(slot)) {
        const std::string_view text = texts_.Text(slot);
        extent = measurer.Measure(text.data(), static_cast<int>(text.size()));
    } else {
        extent = MeasureRead(w, form, slot, measurer);
    }
    fit = {WidthUnits(extent.cx, extent.cy), fontHeight, revision, form, client.showMaterialNames};
    return fit.units;
}

// The label read from the scene node, measured, and its copy kept.
SIZE LabelFits::MeasureRead(NodeWindow& w, LabelForm form, size_t slot, const LabelMeasurer& measurer) {
    const char* text;
    size_t length;
    if (form == LabelForm::Name) {
        const char* name = w.node ? w.node->GetName() : nullptr;
        text = name ? name : "";
        length = std::strlen(text);
    } else {
        ComposeLabelText(w, label_);
        text = label_.data();
        length = label_.size();
    }
    texts_.Keep(slot, std::string_view(text, length));
    return measurer.Measure(text, static_cast<int>(length));
}

void LabelFits::Forget() {
    fits_.clear();
    texts_.Forget();
}

}  // namespace quillo
