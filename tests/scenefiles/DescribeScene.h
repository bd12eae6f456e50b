// A scene description as text, exactly (names and app data in hex, floats by their bits),
// for comparing what two readers read.
#pragma once

#include "SceneDesc.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

namespace scenefiles_test {

// Turns a whole SceneDesc into one string, so that two readings can be compared with plain string
// equality. Describe walks nodes, root app data and named sets in their stored order, so a change
// of order shows up as well as a change of value. Names and chunk bytes pass through Hex, which
// keeps a space or newline inside them from looking like a separator, and colours pass through
// FloatBits.
inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    // The byte must be unsigned here: a negative char would shift to a negative index into
    // kDigits. Byte 0xE9 gives "e9".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Compares more strictly than ==: 0.0f gives 00000000 but -0.0f gives 80000000. The fixed eight
// digits let Describe write three floats in a row without separators and still keep them apart.
inline std::string FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

inline void DescribeChunks(std::ostream& out, const std::vector<scenefiles::ChunkDesc>& chunks) {
    for (const scenefiles::ChunkDesc& c : chunks)
        out << " chunk(" << c.classId.PartA() << "," << c.classId.PartB() << "," << c.superClassId << "," << c.subId
            << ":" << Hex(c.data) << ")";
}

// Everything a description holds, exactly (floats by their bits).
inline std::string Describe(const scenefiles::SceneDesc& scene) {
    std::ostringstream out;
    for (const scenefiles::NodeDesc& n : scene.nodes) {
        out << int(n.kind) << " " << Hex(n.name) << " p" << n.parent << " t" << n.target << " o" << n.targetOrder << " "
            << n.hidden
            << n.frozen << n.groupHead << n.groupMember << n.openGroup << " c" << n.colour;
        if (n.material)
            out << " m(" << n.material->classId.PartA() << "," << n.material->classId.PartB() << ","
                << Hex(n.material->name) << "," << FloatBits(n.material->colour.r) << FloatBits(n.material->colour.g)
                << FloatBits(n.material->colour.b) << ")";
        if (n.material)
            for (const hostcore::ColourKey& k : n.material->keys)
                out << " k" << k.time << ":" << FloatBits(k.colour.r) << FloatBits(k.colour.g) << FloatBits(k.colour.b);
        DescribeChunks(out, n.appData);
        out << "\n";
    }
    out << "root h" << scene.hideFlags << " t" << scene.currentTime;
    DescribeChunks(out, scene.rootAppData);
    for (const scenefiles::NamedSetDesc& s : scene.namedSets) {
        out << "\nset " << Hex(s.name);
        for (int i : s.nodes) out << " " << i;
    }
    return out.str();
}

}  // namespace scenefiles_test
