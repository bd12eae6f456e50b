#include "render/PaintLabels.h"

#include "layout/BoxSizing.h"
#include "model/NodeHandleTable.h"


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
    const unsigned revision = client.Slots().LabelRevision(slot);
    const bool sameLabel = fit.form != LabelForm::Unmeasured && fit.revision == revision;
    // Without material names every label is the node's name; with them, the form of a
    // label that has not changed is the one it had.
    LabelForm form = LabelForm::Name;
    if (client.showMaterialNames) form = sameLabel && fit.materialNames ? fit.form : FormOfLabel(w);
    const bool sameText = sameLabel && fit.form == form;
    if (sameText && fit.fontHeight == fontHeight) return fit.units;
    SIZE extent;
    if (form == LabelForm::Name) {
        // The copy of the name its slot keeps, or the node's (then kept).
        const WindowSlots& slots = client.Slots();
        const std::string_view name = slots.HasName(slot) ? slots.Name(slot) : w.Name();
        extent = measurer.Measure(name.data(), static_cast<int>(name.size()));
    } else {
        ComposeLabelText(w, label_);
        extent = measurer.Measure(label_.data(), static_cast<int>(label_.size()));
    }
    fit = {WidthUnits(extent.cx, extent.cy), fontHeight, revision, form, client.showMaterialNames};
    return fit.units;
}

void LabelFits::Forget() { fits_.clear(); }

}  // namespace quillo
