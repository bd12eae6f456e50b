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
    if (wraps_ != client.Slots().RevisionWraps()) {
        fits_.clear();
        wraps_ = client.Slots().RevisionWraps();
    }
    if (slot >= fits_.size()) fits_.resize(slot + 1 + slot / 8);
    Fit& fit = fits_[slot];
    const unsigned revision = client.Slots().LabelRevision(slot);
    const bool sameLabel = fit.fontHeight != 0 && fit.revision == revision;
    const LabelForm kept = static_cast<LabelForm>(fit.form & ~kMaterialNames);
    // Without material names every label is the node's name; with them, the form of a
    // label that has not changed is the one it had.
    LabelForm form = LabelForm::Name;
    if (client.showMaterialNames) form = sameLabel && (fit.form & kMaterialNames) ? kept : FormOfLabel(w);
    if (sameLabel && kept == form && fit.fontHeight == fontHeight) return fit.units;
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
    const int units = WidthUnits(extent.cx, extent.cy);
    if (fontHeight > 0 && fontHeight <= 255 && units >= 0 && units <= 65535)
        fit = {revision, static_cast<unsigned short>(units), static_cast<unsigned char>(fontHeight),
               static_cast<unsigned char>(static_cast<unsigned char>(form) |
                                          (client.showMaterialNames ? kMaterialNames : 0))};
    else
        fit.fontHeight = 0;
    return units;
}

void LabelFits::Forget() {
    fits_.clear();
    wraps_ = 0;
}

}  // namespace quillo
