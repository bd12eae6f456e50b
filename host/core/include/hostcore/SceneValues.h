// The scene's plain values: node kinds and their names, materials with their colour keys.
// They need only the host's value types, so code that reads or writes scene documents
// can use them without the rest of the host.
#pragma once

#include "HostExport.h"
#include "HostTypes.h"
#include <optional>
#include <string>
#include <vector>

namespace hostcore {

enum class NodeKind { Geometry, Shape, Light, Camera, Helper, SpaceWarp, Other, Root };

CORE_API SClass_ID SuperClassOf(NodeKind kind);
CORE_API const char* KindName(NodeKind kind);               // "geometry", "shape", ..., "other", "root"
CORE_API std::optional<NodeKind> KindFromName(const std::string& name);
// The hide-by-category flag of a kind (HIDE_OBJECTS, ...); 0 for the root.
CORE_API DWORD HideFlagOf(NodeKind kind);

// A material's colour from a key time on (until the next key): between two keys the
// colour goes linearly from one to the other; before the first and after the last it is
// that key's.
struct ColourKey {
    TimeValue time = 0;
    Color colour;
};

struct MaterialDesc {
    MaterialDesc() = default;
    MaterialDesc(Class_ID id, std::string materialName, Color c, std::vector<ColourKey> colourKeys = {})
        : classId(id), name(std::move(materialName)), colour(c), keys(std::move(colourKeys)) {}

    Class_ID classId = STANDARD_MATERIAL_CLASS_ID;
    std::string name;
    Color colour;                 // without keys, at every time
    std::vector<ColourKey> keys;  // in increasing time, each time once; empty: not animated

    Color ColourAt(TimeValue t) const {
        if (keys.empty()) return colour;
        if (t <= keys.front().time) return keys.front().colour;
        if (t >= keys.back().time) return keys.back().colour;
        size_t next = 1;
        while (keys[next].time < t) ++next;
        const ColourKey& a = keys[next - 1];
        const ColourKey& b = keys[next];
        const double into = static_cast<double>(static_cast<long long>(t) - a.time);
        const float f = static_cast<float>(into / static_cast<double>(static_cast<long long>(b.time) - a.time));
        return Color{a.colour.r + (b.colour.r - a.colour.r) * f, a.colour.g + (b.colour.g - a.colour.g) * f,
                     a.colour.b + (b.colour.b - a.colour.b) * f};
    }
};

}  // namespace hostcore
