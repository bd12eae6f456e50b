// Naming shared by the importers: node names made unique the same way for the same input,
// and object colours that follow from the name alone.
#pragma once

#include <windows.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scenefiles {

// Same input, same names: the first holder of a name keeps it, later ones get "_2", "_3"...
// The names taken are kept where the caller stores them (which must not move); here they
// are only seen, through a table of views with open addressing.
class UniqueNames {
public:
    // For up to count names.
    explicit UniqueNames(size_t count);

    // The name to give to a node whose own name is base.
    std::string Choose(std::string base) const;
    // A chosen name, as stored.
    void Take(const std::string& stored) { slots_[Slot(stored)] = stored; }

private:
    size_t Slot(std::string_view name) const;
    bool Contains(std::string_view name) const { return slots_[Slot(name)].data() != nullptr; }

    std::vector<std::string_view> slots_;
    mutable std::unordered_map<std::string, int> nextSuffix_;
};

// One of a fixed palette, chosen by a hash of the name.
COLORREF PaletteColour(const std::string& name);

}  // namespace scenefiles
