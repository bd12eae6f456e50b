// Unique names and palette colours for imported nodes.
#include "ImportNames.h"

#include <cstdint>
#include <functional>

namespace scenefiles {

// Choose finds a free name and Take then enters a view of the stored copy, both through the linear
// probing in Slot. The table has a power of two of slots, so a mask can wrap the probe, and at
// least twice count, so probes meet an empty slot while no more than count names are taken. A
// count of 20 gives 64 slots.
UniqueNames::UniqueNames(size_t count) {
    size_t size = 16;
    while (size < count * 2) size *= 2;
    slots_.assign(size, std::string_view());
}

std::string UniqueNames::Choose(std::string base) const {
    if (!Contains(base)) return base;
    auto found = nextSuffix_.find(base);
    int next = found == nextSuffix_.end() ? 2 : found->second;
    std::string name;
    // With "a" and "a_2" taken this returns "a_3" and remembers 4, sparing later calls the used
    // suffixes.
    do name = base + "_" + std::to_string(next++);
    while (Contains(name));
    nextSuffix_[base] = next;
    return name;
}

size_t UniqueNames::Slot(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    size_t i = std::hash<std::string_view>()(name) & mask;
    while (slots_[i].data() && slots_[i] != name) i = (i + 1) & mask;
    return i;
}

COLORREF PaletteColour(const std::string& name) {
    static const COLORREF kPalette[] = {
        RGB(230, 25, 75),  RGB(60, 180, 75),  RGB(255, 225, 25), RGB(0, 130, 200), RGB(245, 130, 48), RGB(145, 30, 180),
        RGB(70, 240, 240), RGB(240, 50, 230), RGB(210, 245, 60), RGB(0, 128, 128), RGB(170, 110, 40), RGB(128, 0, 0),
    };
    uint32_t hash = 2166136261u;  // FNV-1a
    // Unsigned, so that bytes above 127 hash the same whether char is signed or not.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return kPalette[hash % (sizeof kPalette / sizeof kPalette[0])];
}

}  // namespace scenefiles
