// Box sizes from labels: the label text, fitting a box's width to its measured label, and
// sizing one box or all of them with the reference font on the client window's DC.
#include "layout/BoxSizing.h"

#include "base/Handles.h"
#include "base/Truncate.h"
#include "layout/TreeLayout.h"

#include <cstring>
#include <string>

namespace quillo {
namespace {

constexpr int kReferenceFontHeight = 100;

// The label: the node's name, followed by its material's name in brackets while material
// names are shown.
void ComposeLabel(const NodeWindow& w, std::string& out) {
    out.clear();
    if (!w.node) return;
    if (const char* name = w.node->GetName()) out += name;
    if (w.client && w.client->showMaterialNames) {
        if (Material* material = w.node->GetMaterial()) {
            CStr materialName = material->GetName();
            out += '(';
            out += materialName.data();
            out += ')';
        }
    }
}

}  // namespace

Font CreateLabelFont(int cellHeight) {
    return MakeFont(cellHeight, FW_DONTCARE, ANSI_CHARSET, FF_MODERN | VARIABLE_PITCH, "");
}

Font CreateReferenceFont() { return CreateLabelFont(kReferenceFontHeight); }

namespace {

MemoryDc CompatibleDcOf(HWND window) {
    WindowDc like(window);
    return like ? MakeCompatibleDc(like.get()) : MemoryDc();
}

}  // namespace

ReferenceMeasure::ReferenceMeasure(HWND window)
    : dc_(CompatibleDcOf(window)),
      font_(dc_ ? CreateReferenceFont() : Font()),
      selected_(dc_.get(), font_.get()),
      measurer_(dc_.get()) {}

CStr LabelText(const NodeWindow& w) {
    std::string label;
    ComposeLabel(w, label);
    return CStr(label.c_str());
}

LabelForm FormOfLabel(const NodeWindow& w) {
    const bool withMaterial = w.node && w.client && w.client->showMaterialNames && w.node->GetMaterial();
    return withMaterial ? LabelForm::NameAndMaterial : LabelForm::Name;
}

// A label that is just the node's name is measured where it lies.
SIZE MeasureLabel(const NodeWindow& w, const LabelMeasurer& measurer) {
    if (FormOfLabel(w) == LabelForm::Name) {
        const std::string_view name = w.Name();
        return measurer.Measure(name.data(), static_cast<int>(name.size()));
    }
    std::string label;
    ComposeLabel(w, label);
    return measurer.Measure(label.c_str(), static_cast<int>(label.size()));
}

void FitWidthToLabel(NodeWindow& w, HDC dc) { FitWidthToLabel(w, LabelMeasurer(dc)); }

void FitWidthToLabel(NodeWindow& w, const LabelMeasurer& measurer) {
    const SIZE extent = MeasureLabel(w, measurer);
    FitWidthToExtent(w, extent.cx, extent.cy);
}

void FitWidthToExtent(NodeWindow& w, int cx, int cy) { FitWidthToUnits(w, WidthUnits(cx, cy)); }

// A whole multiple of the height, so widths step with the zoom.
int WidthUnits(int cx, int cy) { return cy > 0 ? cx / cy + 1 : 1; }

void FitWidthToUnits(NodeWindow& w, int units) {
    const Box fitted = FittedToUnits(w.Box(), units);
    if (fitted.left == w.Box().left && fitted.right == w.Box().right) return;
    w.SetBox(fitted);
}

bool FitsUnits(const NodeWindow& w, int units) {
    const Box fitted = FittedToUnits(w.Box(), units);
    return fitted.left == w.Box().left && fitted.right == w.Box().right;
}

void ComposeLabelText(const NodeWindow& w, std::string& out) { ComposeLabel(w, out); }

void TreeLayout::SizeBox(NodeWindow* box, const LabelMeasurer& measurer) {
    if (!box) return;
    if (box->parent)
        box->TakeParentBox();
    else
        box->SetDefaultBox();
    FitWidthToLabel(*box, measurer);
}

void TreeLayout::SizeBoxes(NodeWindow* box) {
    HWND window = client_.ClientWindow();
    if (!window) return;
    WindowDc dc(window);
    if (!dc) return;
    Font font = CreateReferenceFont();
    SelectGuard selected(dc.get(), font.get());
    const LabelMeasurer measurer(dc.get());
    BoxEdit edit(client_);
    if (box) {
        SizeBox(box, measurer);
        return;
    }
    const NodeList& all = client_.AllNodes();
    const int count = all.Count();
    for (int i = 0; i < count; ++i) {
        // The labels are measured from the names' copies (model/WindowSlots.h): the scene
        // nodes, wherever the host made them, are not read.
        NodeWindow* w = all[i];
        w->SetDefaultBox();
        FitWidthToLabel(*w, measurer);
    }
}

}  // namespace quillo
