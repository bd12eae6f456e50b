/*
 * Turns a box height into the paint font's height, and a label into the number of box heights its
 * width needs. Units answers for one box; for a pass, Begin copies the font's advances and picks a
 * table of widths, and PassUnits comes here, to Measured, only when neither a kept fit, that table
 * nor its own summing answers. Begin must run before PassUnits, since the pass's measurer, font
 * and tables are set there. Both ways share the fits, one per slot, so what one measures the other
 * can take.
 */
#include "render/PaintLabels.h"

#include "layout/BoxSizing.h"
#include "model/NodeHandleTable.h"


namespace quillo {
namespace {

constexpr double kFontToBox = 0.8;

}  // namespace

int PaintFontHeight(float boxHeight) {
    const double h = kFontToBox * static_cast<double>(boxHeight);
    // Written as a negation so that a NaN height also gives 1. The upper bound comes before the
    // cast because converting a double beyond int's range is undefined.
    if (!(h >= 1.0)) return 1;
    return h >= 2147483647.0 ? 2147483647 : static_cast<int>(h);
}

int LabelFits::Units(const QuilloClient& client, size_t slot, NodeWindow& w, const LabelMeasurer& measurer,
                     int fontHeight) {
    return Measured(client, slot, w, measurer, fontHeight, false);
}

int LabelFits::Measured(const QuilloClient& client, size_t slot, NodeWindow& w, const LabelMeasurer& measurer,
                        int fontHeight, bool inPass) {
    // Without a slot there is nowhere to keep a fit, so the label is measured on every call.
    if (slot == kNoSlot) {
        const SIZE extent = MeasureLabel(w, measurer);
        return WidthUnits(extent.cx, extent.cy);
    }
    // Once revisions have wrapped, an old fit could match a new label's number by chance, so all
    // fits go.
    if (wraps_ != client.Slots().RevisionWraps()) {
        fits_.clear();
        wraps_ = client.Slots().RevisionWraps();
    }
    // Grows an eighth beyond the need, so that rising slots do not resize on each call: slot 800
    // makes 901 entries.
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
        extent = Measure(measurer, name.data(), static_cast<int>(name.size()), inPass);
    } else {
        ComposeLabelText(w, label_);
        extent = Measure(measurer, label_.data(), static_cast<int>(label_.size()), inPass);
    }
    const int units = UnitsOf(extent, inPass);
    // A value too large for its field would be cut and could match later: height 300 would be kept
    // as 44. Such a result is returned but the fit is marked empty.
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
    passMeasurer_ = nullptr;
    summing_ = false;
    heights_.clear();
    // It pointed into a table of heights_, which has just been destroyed.
    passUnits_ = nullptr;
}

void LabelFits::UseHeightUnits(const QuilloClient& client, size_t slotLimit) {
    passUnits_ = nullptr;
    if (passMaterialNames_ || passFont_ == 0) return;
    const unsigned long long tree = client.TreeRevision();
    const unsigned wraps = client.Slots().RevisionWraps();
    HeightUnits* use = nullptr;
    for (HeightUnits& h : heights_) {
        // Height 0 never matches below, as a pass that gets this far has a height of 1 to 255.
        if (h.tree != tree || h.wraps != wraps) h.fontHeight = 0;  // stale: free to take
        if (h.fontHeight == passFontHeight_) use = &h;
    }
    if (!use) {
        if (heights_.size() < kHeightsKept) {
            heights_.emplace_back();
            use = &heights_.back();
        } else {
            use = &heights_[0];
            // A free table is taken before one in use; among those in use, the one with the
            // smallest pass number.
            for (HeightUnits& h : heights_)
                if (h.fontHeight == 0 || (use->fontHeight != 0 && h.used < use->used)) use = &h;
        }
        use->fontHeight = passFontHeight_;
        use->tree = tree;
        use->wraps = wraps;
        use->units.assign(slotLimit, kUnknownUnits);
    } else if (use->units.size() < slotLimit) {
        use->units.resize(slotLimit, kUnknownUnits);
    }
    use->used = ++passes_;
    // Taken only after emplace_back, which may move the tables.
    passUnits_ = &use->units;
}

void LabelFits::Begin(const QuilloClient& client, const LabelMeasurer& measurer, int fontHeight, size_t slotLimit) {
    if (wraps_ != client.Slots().RevisionWraps()) {
        fits_.clear();
        wraps_ = client.Slots().RevisionWraps();
    }
    if (fits_.size() < slotLimit) fits_.resize(slotLimit);
    passMeasurer_ = &measurer;
    passFontHeight_ = fontHeight;
    passFont_ = fontHeight > 0 && fontHeight <= 255 ? static_cast<unsigned char>(fontHeight) : 0;
    passMaterialNames_ = client.showMaterialNames;
    // Reads the pass's font and form fields, so it follows their setting.
    UseHeightUnits(client, slotLimit);
    // The measurer sums the advances of a table it has proven: a single character's extent
    // is its advance and the font's height, so the copy sums as the measurer does.
    summing_ = measurer.Summing();
    if (!summing_) return;
    // Even 255 such advances sum to −1,069,547,520, which int still holds.
    for (int c = 0; c < 256; ++c) advances_[c] = kNoAdvance;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const char ch = static_cast<char>(c);
        const SIZE one = measurer.Measure(&ch, 1);
        advances_[c] = one.cx;
        if (c == kFirstChar) passHeight_ = one.cy;
        // One character of another height or an advance out of range ends summing for the whole
        // pass.
        summing_ = summing_ && one.cy == passHeight_ && one.cx >= 0 && one.cx < 4096;
    }
    summing_ = summing_ && passHeight_ > 0;
    if (!summing_) return;
    quotients_.resize(kQuotients);
    // With height 12, a width of 30 gives 30 div 12 + 1 = 3.
    for (int cx = 0; cx < kQuotients; ++cx) quotients_[cx] = static_cast<unsigned short>(WidthUnits(cx, passHeight_));
}

SIZE LabelFits::Measure(const LabelMeasurer& measurer, const char* text, int length, bool inPass) const {
    if (!inPass || !summing_ || length <= 0) return measurer.Measure(text, length);
    int sum = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // One character outside the table sends the whole text to the measurer; no partial sum is
        // used.
        if (c < kFirstChar || c > kLastChar) return measurer.Measure(text, length);
        sum += advances_[c];
    }
    return SIZE{sum, passHeight_};
}

int LabelFits::UnitsOf(SIZE extent, bool inPass) const {
    // The quotients were made for passHeight_ alone, so an extent of another height is divided
    // afresh.
    if (inPass && summing_ && extent.cy == passHeight_ && extent.cx >= 0 && extent.cx < kQuotients) return quotients_[extent.cx];
    return WidthUnits(extent.cx, extent.cy);
}

}  // namespace quillo
