// The paint font and the fit of the boxes' widths to their labels at paint time.
#pragma once

#include "base/Handles.h"
#include "layout/BoxSizing.h"
#include "model/QuilloClient.h"

#include <cstddef>
#include <string>
#include <string_view>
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

    // The same for many boxes in one pass with one measurer and font (a width fit of every
    // box): Begin once, then PassUnits for each box while the measurer lives, as Units
    // would answer. A fit kept is taken without leaving the header; a label measured again
    // is summed from a copy of the measurer's advances where the measurer sums them.
    // slotLimit: one more than the largest slot the pass asks for, room for whose fits is
    // made at once.
    void Begin(const QuilloClient& client, const LabelMeasurer& measurer, int fontHeight, size_t slotLimit);
    // windowOf() gives the box's window, read only when its label is measured again.
    template <class WindowOf>
    int PassUnits(const QuilloClient& client, size_t slot, WindowOf windowOf) {
        if (slot < fits_.size()) {
            Fit& fit = fits_[slot];
            const WindowSlots& slots = client.Slots();
            const unsigned revision = slots.LabelRevision(slot);
            if (fit.fontHeight == passFont_ && fit.fontHeight != 0 && fit.revision == revision &&
                (passMaterialNames_ ? (fit.form & kMaterialNames) != 0
                                    : (fit.form & ~kMaterialNames) == static_cast<unsigned char>(LabelForm::Name)))
                return fit.units;
            if (passUnits_ && slot < passUnits_->size()) {
                // Measured at this font height before, with no label changed since.
                const unsigned char known = (*passUnits_)[slot];
                if (known != kUnknownUnits) {
                    fit = {revision, known, passFont_, static_cast<unsigned char>(LabelForm::Name)};
                    return known;
                }
            }
            // The usual label measured again: the name's copy, every character summed.
            if (summing_ && passFont_ != 0 && !passMaterialNames_ && slots.HasName(slot)) {
                const std::string_view name = slots.Name(slot);
                // A character without an advance adds kNoAdvance, which no label's sum
                // outgrows: the sum is negative then.
                int sum = 0;
                for (const char ch : name) sum += advances_[static_cast<unsigned char>(ch)];
                if (!name.empty() && sum >= 0 && sum < kQuotients) {
                    const unsigned short units = quotients_[sum];
                    fit = {revision, units, passFont_, static_cast<unsigned char>(LabelForm::Name)};
                    Remember(slot, units);
                    return units;
                }
            }
        }
        const int units = Measured(client, slot, windowOf(), *passMeasurer_, passFontHeight_, true);
        if (!passMaterialNames_) Remember(slot, units);
        return units;
    }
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
    int Measured(const QuilloClient& client, size_t slot, NodeWindow& w, const LabelMeasurer& measurer, int fontHeight,
                 bool inPass);
    // A label's extent in the measurer's font: in a pass, summed from the pass's copy of
    // its advances when every character has one; else the measurer's.
    SIZE Measure(const LabelMeasurer& measurer, const char* text, int length, bool inPass) const;
    int UnitsOf(SIZE extent, bool inPass) const;
    std::vector<Fit> fits_;
    // The pass's font (Begin): as kept in a fit (0 when none can be), the measurer, and a
    // copy of its advances with cx div cy + 1 for the widths up to kQuotients.
    static constexpr int kFirstChar = 0x20, kLastChar = 0x7E, kQuotients = 4096;
    unsigned char passFont_ = 0;
    int passFontHeight_ = 0;
    bool passMaterialNames_ = false;
    const LabelMeasurer* passMeasurer_ = nullptr;
    bool summing_ = false;
    int passHeight_ = 0;
    // Every byte's advance, kNoAdvance for those outside the table (names are shorter
    // than 256 bytes and advances below 4,096 pixels, so the sum of a name with one of them
    // stays negative).
    static constexpr int kNoAdvance = -(1 << 22);
    int advances_[256] = {};
    std::vector<unsigned short> quotients_;
    // The units of the labels of every slot at the last few paint font heights, as names
    // (without material names): zooming back meets the heights it left. A table holds while
    // the client's tree revision (which moves with every label that may change) and the
    // label revisions' wraps are those it was made at. One byte a slot; kUnknownUnits for
    // a label not measured at that height, or wider than the byte holds.
    static constexpr unsigned char kUnknownUnits = 0xFF;
    static constexpr size_t kHeightsKept = 8;
    struct HeightUnits {
        int fontHeight = 0;
        unsigned long long tree = 0;
        unsigned wraps = 0;
        unsigned long long used = 0;
        std::vector<unsigned char> units;
    };
    std::vector<HeightUnits> heights_;
    unsigned long long passes_ = 0;
    std::vector<unsigned char>* passUnits_ = nullptr;
    void Remember(size_t slot, int units) {
        if (passUnits_ && slot < passUnits_->size())
            (*passUnits_)[slot] = units >= 0 && units < kUnknownUnits ? static_cast<unsigned char>(units) : kUnknownUnits;
    }
    // The table of the pass's height (made, or the least recently used one taken over).
    void UseHeightUnits(const QuilloClient& client, size_t slotLimit);
    unsigned wraps_ = 0;
    std::string label_;
};

}  // namespace quillo
