// The advance tables of the label fonts, made on first use and kept for the module's
// lifetime (a handful of cell heights: the reference font and the zoom's paint fonts).
#include "layout/LabelMeasure.h"

#include "base/TextCalls.h"

#include <cstring>
#include <memory>
#include <vector>

namespace quillo {

constexpr int kFirstChar = 0x20;
constexpr int kLastChar = 0x7E;

// One font's key (font and face) with its widths. The advances are indexed directly by character
// code, so the entries below kFirstChar stay zero and are not read.
struct LabelMeasurer::AdvanceTable {
    LOGFONTA font{};
    char face[LF_FACESIZE]{};
    bool proven = false;
    int height = 0;  // cy of every non-empty label
    int advance[kLastChar + 1]{};
};

namespace {

// Measurers keep raw pointers to the tables; holding each through a unique_ptr keeps its address
// fixed when the vector grows.
std::vector<std::unique_ptr<LabelMeasurer::AdvanceTable>>& Tables() {
    static std::vector<std::unique_ptr<LabelMeasurer::AdvanceTable>> tables;
    return tables;
}

// Compares the face name asked for and also the face the DC reports, since GDI may substitute
// another font for the one requested.
bool SameFont(const LabelMeasurer::AdvanceTable& t, const LOGFONTA& font, const char (&face)[LF_FACESIZE]) {
    return t.font.lfHeight == font.lfHeight && t.font.lfWidth == font.lfWidth && t.font.lfWeight == font.lfWeight &&
           t.font.lfItalic == font.lfItalic && t.font.lfCharSet == font.lfCharSet &&
           t.font.lfPitchAndFamily == font.lfPitchAndFamily && t.font.lfEscapement == font.lfEscapement &&
           std::strcmp(t.font.lfFaceName, font.lfFaceName) == 0 && std::strcmp(t.face, face) == 0;
}

SIZE CallExtent(HDC dc, const char* text, int length) { return TextExtent(dc, text, length); }

// Texts the sums must reproduce before the table is trusted: every character, common
// pairs of label text (where kerning would show), digits runs and spaces.
const char* const kProbes[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
    "AVAWAYATLTLYPAFAToTaVaWaYaLVLWyvwffifl",
    "Box01Sphere0042Camera Target(Wood)Table Leg 1",
    "  00000000001111111111",
};

// Proves the sums against real calls: if A and V advance 60 each but a probe's pair measures 110,
// the sum is 10 too large and the table stays unproven. One mismatch in any probe is enough.
std::unique_ptr<LabelMeasurer::AdvanceTable> MakeTable(HDC dc, const LOGFONTA& font, const char (&face)[LF_FACESIZE]) {
    auto table = std::make_unique<LabelMeasurer::AdvanceTable>();
    table->font = font;
    std::memcpy(table->face, face, sizeof table->face);
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const char ch = static_cast<char>(c);
        table->advance[c] = CallExtent(dc, &ch, 1).cx;
    }
    table->height = CallExtent(dc, "A", 1).cy;
    bool proven = table->height > 0;
    for (const char* probe : kProbes) {
        const int length = static_cast<int>(std::strlen(probe));
        const SIZE extent = CallExtent(dc, probe, length);
        int sum = 0;
        for (int i = 0; i < length; ++i) sum += table->advance[static_cast<unsigned char>(probe[i])];
        proven = proven && extent.cx == sum && extent.cy == table->height;
    }
    table->proven = proven;
    return table;
}

}  // namespace

// On an early return table_ stays null, so Measure falls back to the call.
LabelMeasurer::LabelMeasurer(HDC dc) : dc_(dc) {
    HGDIOBJ selected = dc ? GetCurrentObject(dc, OBJ_FONT) : nullptr;
    LOGFONTA font{};
    char face[LF_FACESIZE]{};
    if (!selected || GetObjectA(selected, sizeof font, &font) != sizeof font ||
        GetTextFaceA(dc, LF_FACESIZE, face) <= 0)
        return;
    cellHeight_ = font.lfHeight;
    for (const auto& t : Tables()) {
        if (SameFont(*t, font, face)) {
            // A table that failed its proof is kept and found here as well, so its font is not
            // probed again for each new measurer.
            table_ = t->proven ? t.get() : nullptr;
            return;
        }
    }
    Tables().push_back(MakeTable(dc, font, face));
    table_ = Tables().back()->proven ? Tables().back().get() : nullptr;
}

SIZE LabelMeasurer::Measure(const char* label, int length) const {
    // An empty label goes to the call too, because the table's height holds for non-empty text
    // only.
    if (!table_ || length <= 0) return CallExtent(dc_, label ? label : "", length > 0 ? length : 0);
    int sum = 0;
    for (int i = 0; i < length; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could turn negative. One character outside
        // the table drops the partial sum and has the whole label measured by the call.
        const unsigned char c = static_cast<unsigned char>(label[i]);
        if (c < kFirstChar || c > kLastChar) return CallExtent(dc_, label, length);
        sum += table_->advance[c];
    }
    // With advances 60, 50 and 45, a three-character label is 155 wide.
    return SIZE{sum, table_->height};
}

}  // namespace quillo
