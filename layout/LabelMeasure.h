// Label extents exactly as the measuring call gives them (GetTextExtentPoint32A, or its wide
// form for a label outside ASCII: base/TextCalls.h), without a call per label: for each
// label font (face, cell height) a table of the printable ASCII characters' advance widths,
// made once with the call and proven on probe texts, so that a label's extent is the sum of
// its characters' advances and the font's height. Labels with other characters (a name of
// any script among them), and fonts whose table failed its proof, are measured by the call.
#pragma once

#include <windows.h>

namespace quillo {

class LabelMeasurer {
public:
    // Measures with the font selected in dc at construction (the DC must keep it).
    explicit LabelMeasurer(HDC dc);

    SIZE Measure(const char* label, int length) const;
    // The selected font's cell height as its LOGFONT asks for it (0 when unknown).
    int CellHeight() const { return cellHeight_; }
    // False when every label goes to the call (no table, or the table failed its proof).
    bool Summing() const { return table_ != nullptr; }

    struct AdvanceTable;

private:
    HDC dc_;
    int cellHeight_ = 0;
    const AdvanceTable* table_ = nullptr;
};

}  // namespace quillo
