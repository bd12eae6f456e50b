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

int PaintFit::Units(NodeWindow& w) const {
    const LabelForm form = FormOfLabel(w);
    if (w.fitFontHeight != fontHeight_ || w.fitLabelForm != form) {
        const SIZE extent = Measure(w, form);
        w.fitUnits = WidthUnits(extent.cx, extent.cy);
        w.fitFontHeight = fontHeight_;
        w.fitLabelForm = form;
    }
    return w.fitUnits;
}

SIZE PaintFit::Measure(NodeWindow& w, LabelForm form) const {
    // Handle 0 names no slot of its own.
    const size_t slot = w.handle ? NodeHandleTable::SlotOf(w.handle) : 0;
    const bool copies = texts_ && w.handle;
    if (copies && w.fitLabelForm == form && texts_->Has(slot)) {
        const std::string_view text = texts_->Text(slot);
        return measurer_.Measure(text.data(), static_cast<int>(text.size()));
    }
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
    if (copies) texts_->Keep(slot, std::string_view(text, length));
    return measurer_.Measure(text, static_cast<int>(length));
}

bool PaintFit::Fit(NodeWindow& w) const { return FitWidthToUnitsSettled(w, Units(w)); }

}  // namespace quillo
