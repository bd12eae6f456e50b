// Box sizes from labels: the label text, fitting a box's width to its measured label, and
// sizing one box or all of them with the reference font on the client window's DC.
#include "layout/BoxSizing.h"

#include "base/Activity.h"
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

void CopyBox(NodeWindow& to, const NodeWindow& from) {
    NoteBoxesMoved();
    to.left = from.left;
    to.right = from.right;
    to.top = from.top;
    to.bottom = from.bottom;
}

// GetTextExtentPoint32A, answered through the wide call for plain ASCII: every ANSI code
// page maps those bytes to the same characters, and the wide call skips the conversion,
// a large share of the cost when a million labels are measured.
SIZE MeasureLabel(HDC dc, const char* label, int length) {
    SIZE extent{0, 0};
    wchar_t wide[64];
    bool ascii = length <= 64;
    for (int i = 0; ascii && i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(label[i]);
        ascii = c < 0x80;
        wide[i] = static_cast<wchar_t>(c);
    }
    const BOOL ok = ascii ? GetTextExtentPoint32W(dc, wide, length, &extent)
                          : GetTextExtentPoint32A(dc, label, length, &extent);
    return ok ? extent : SIZE{0, 0};
}

// The label's extent; a label that is just the node's name is measured where it lies.
SIZE MeasureLabelOf(const NodeWindow& w, HDC dc) {
    const bool withMaterial = w.node && w.client && w.client->showMaterialNames && w.node->GetMaterial();
    if (!withMaterial) {
        const char* name = w.node ? w.node->GetName() : nullptr;
        if (!name) name = "";
        return MeasureLabel(dc, name, static_cast<int>(std::strlen(name)));
    }
    std::string label;
    ComposeLabel(w, label);
    return MeasureLabel(dc, label.c_str(), static_cast<int>(label.size()));
}

}  // namespace

Font CreateReferenceFont() {
    return MakeFont(kReferenceFontHeight, FW_DONTCARE, ANSI_CHARSET, FF_MODERN | VARIABLE_PITCH, "");
}

namespace {

MemoryDc CompatibleDcOf(HWND window) {
    WindowDc like(window);
    return like ? MakeCompatibleDc(like.get()) : MemoryDc();
}

}  // namespace

ReferenceMeasure::ReferenceMeasure(HWND window)
    : dc_(CompatibleDcOf(window)), font_(dc_ ? CreateReferenceFont() : Font()), selected_(dc_.get(), font_.get()) {}

CStr LabelText(const NodeWindow& w) {
    std::string label;
    ComposeLabel(w, label);
    return CStr(label.c_str());
}

void FitWidthToLabel(NodeWindow& w, HDC dc) {
    const SIZE extent = MeasureLabelOf(w, dc);
    FitWidthToExtent(w, extent.cx, extent.cy);
}

void FitWidthToExtent(NodeWindow& w, int cx, int cy) {
    NoteBoxesMoved();
    const float centre = (w.left + w.right) * 0.5f;
    const float h = w.bottom - w.top;
    // A whole multiple of the height, so widths step with the zoom.
    const float width = cy > 0 ? h * static_cast<float>(cx / cy + 1) : h;
    const int d = TruncateToInt(width) >> 1;
    w.left = centre - static_cast<float>(d);
    w.right = centre + static_cast<float>(d);
}

void TreeLayout::SizeBox(NodeWindow* box, HDC measure) {
    if (!box || !measure) return;
    if (box->parent)
        CopyBox(*box, *box->parent);
    else
        box->SetDefaultBox();
    FitWidthToLabel(*box, measure);
}

void TreeLayout::SizeBoxes(NodeWindow* box) {
    HWND window = client_.ClientWindow();
    if (!window) return;
    WindowDc dc(window);
    if (!dc) return;
    Font font = CreateReferenceFont();
    SelectGuard selected(dc.get(), font.get());
    if (box) {
        SizeBox(box, dc.get());
        return;
    }
    const NodeList& all = client_.AllNodes();
    for (int i = 0; i < all.Count(); ++i) {
        NodeWindow* w = all[i];
        w->SetDefaultBox();
        FitWidthToLabel(*w, dc.get());
    }
}

}  // namespace quillo
