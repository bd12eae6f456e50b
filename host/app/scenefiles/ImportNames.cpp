// Unique names and palette colours for imported nodes.
#include "ImportNames.h"

#include <cstdint>

namespace scenefiles {

std::string UniqueNames::Take(const std::string& base) {
    if (used_.insert(base).second) return base;
    int& next = nextSuffix_.try_emplace(base, 2).first->second;
    std::string name;
    do name = base + "_" + std::to_string(next++);
    while (!used_.insert(name).second);
    return name;
}

COLORREF PaletteColour(const std::string& name) {
    static const COLORREF kPalette[] = {
        RGB(230, 25, 75),  RGB(60, 180, 75),  RGB(255, 225, 25), RGB(0, 130, 200), RGB(245, 130, 48), RGB(145, 30, 180),
        RGB(70, 240, 240), RGB(240, 50, 230), RGB(210, 245, 60), RGB(0, 128, 128), RGB(170, 110, 40), RGB(128, 0, 0),
    };
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return kPalette[hash % (sizeof kPalette / sizeof kPalette[0])];
}

}  // namespace scenefiles
