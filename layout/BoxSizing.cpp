// Box sizes from labels: the label text, fitting a box's width to its measured label, and
// sizing one box or all of them with the reference font on the client window's DC.
#include "layout/BoxSizing.h"

#include "base/Activity.h"
#include "base/Handles.h"
#include "base/Truncate.h"
#include "layout/TreeLayout.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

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
template <class Measure>
SIZE MeasureLabelOf(const NodeWindow& w, Measure measure) {
    const bool withMaterial = w.node && w.client && w.client->showMaterialNames && w.node->GetMaterial();
    if (!withMaterial) {
        const char* name = w.node ? w.node->GetName() : nullptr;
        if (!name) name = "";
        return measure(name, static_cast<int>(std::strlen(name)));
    }
    std::string label;
    ComposeLabel(w, label);
    return measure(label.c_str(), static_cast<int>(label.size()));
}

// Labels the width sums are checked on: every summed character, alone and all together,
// and names of the usual shapes.
const char* const kProbes[] = {"Box01", "Sphere012", "Node000123", "Teapot Lid", "Camera01.Target", "WWWWiiii",
                               "A much longer label than the others"};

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
    : dc_(CompatibleDcOf(window)), font_(dc_ ? CreateReferenceFont() : Font()), selected_(dc_.get(), font_.get()) {
    summed_ = dc_ && font_ && GetCharWidth32W(dc_.get(), kFirstSummed, kLastSummed, widths_ + kFirstSummed) &&
              SumsAgree();
}

bool ReferenceMeasure::SumsAgree() {
    std::string all;
    for (int c = kFirstSummed; c <= kLastSummed; ++c) all += static_cast<char>(c);
    std::vector<std::string> probes(std::begin(kProbes), std::end(kProbes));
    probes.push_back(all);
    for (char c : all) probes.push_back(std::string(1, c));
    for (const std::string& probe : probes) {
        const SIZE real = MeasureLabel(dc_.get(), probe.c_str(), static_cast<int>(probe.size()));
        LONG sum = 0;
        for (char c : probe) sum += widths_[static_cast<unsigned char>(c)];
        if (height_ == 0) height_ = real.cy;
        if (real.cx != sum || real.cy != height_ || real.cy <= 0) return false;
    }
    return true;
}

SIZE ReferenceMeasure::Extent(const char* text, int length) const {
    if (summed_ && length > 0) {
        LONG sum = 0;
        int i = 0;
        for (; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < kFirstSummed || c > kLastSummed) break;
            sum += widths_[c];
        }
        if (i == length) return SIZE{sum, height_};
    }
    return MeasureLabel(dc_.get(), text, length);
}

void FitWidthToLabel(NodeWindow& w, const ReferenceMeasure& measure) {
    const SIZE extent =
        MeasureLabelOf(w, [&measure](const char* text, int length) { return measure.Extent(text, length); });
    FitWidthToExtent(w, extent.cx, extent.cy);
}

CStr LabelText(const NodeWindow& w) {
    std::string label;
    ComposeLabel(w, label);
    return CStr(label.c_str());
}

void FitWidthToLabel(NodeWindow& w, HDC dc) {
    const SIZE extent = MeasureLabelOf(w, [dc](const char* text, int length) { return MeasureLabel(dc, text, length); });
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

namespace {

void TakeStartingBox(NodeWindow& box) {
    if (box.parent)
        CopyBox(box, *box.parent);
    else
        box.SetDefaultBox();
}

}  // namespace

void TreeLayout::SizeBox(NodeWindow* box, HDC measure) {
    if (!box || !measure) return;
    TakeStartingBox(*box);
    FitWidthToLabel(*box, measure);
}

void TreeLayout::SizeBox(NodeWindow* box, const ReferenceMeasure& measure) {
    if (!box || !measure.get()) return;
    TakeStartingBox(*box);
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
