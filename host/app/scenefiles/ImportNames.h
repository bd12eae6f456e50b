// Naming shared by the importers: node names made unique the same way for the same input,
// and object colours that follow from the name alone.
#pragma once

#include <windows.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace scenefiles {

// The first holder of a name keeps it, later ones get "_2", "_3"...
class UniqueNames {
public:
    std::string Take(const std::string& base);

private:
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, int> nextSuffix_;
};

// One of a fixed palette, chosen by a hash of the name.
COLORREF PaletteColour(const std::string& name);

}  // namespace scenefiles
