#include "render/PaintLabels.h"

#include "layout/BoxSizing.h"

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
    NodeWindow::LabelFit& fit = w.labelFit;
    if (fit.fontHeight != fontHeight_ || fit.form != form) {
        const SIZE extent = MeasureLabel(w, measurer_);
        fit.units = WidthUnits(extent.cx, extent.cy);
        fit.fontHeight = fontHeight_;
        fit.form = form;
    }
    return fit.units;
}

void ForgetLabelFit(NodeWindow& w) { w.labelFit.form = LabelForm::Unmeasured; }

bool PaintFit::Fit(NodeWindow& w) const {
    const int units = Units(w);
    FitWidthToUnits(w, units);
    return FitsUnits(w, units);
}

}  // namespace quillo
