// Writing the answer document.
#include "Answer.h"

#include <nlohmann/json.hpp>

namespace sceneimport {
namespace {

using Json = nlohmann::json;

Json Header() { return Json{{"importer", "sceneimport"}, {"version", 1}}; }

// A root's parent and the material of a node without meshes arrive as -1 and are written as null;
// 0 stays a valid index.
Json IndexOrNull(int index) { return index < 0 ? Json(nullptr) : Json(index); }

std::string Dump(const Json& doc) {
    // Names are clean UTF-8 already; anything else in a message is replaced, not refused.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json MaterialsJson(const Outline& outline) {
    // Made an array explicitly because a default Json is null: a scene without materials must
    // still give [].
    Json materials = Json::array();
    for (const OutlineMaterial& m : outline.materials)
        materials.push_back({{"name", m.name}, {"colour", {m.colour[0], m.colour[1], m.colour[2]}}});
    return materials;
}

Json NodesJson(const Outline& outline) {
    // Four parallel arrays in the outline's order: entry i of each describes node i, and a number
    // in parents is a position in these same arrays. Each pass must therefore append to all four,
    // or later entries would shift against each other.
    Json names = Json::array(), parents = Json::array(), kinds = Json::array(), materials = Json::array();
    for (const OutlineNode& n : outline.nodes) {
        names.push_back(n.name);
        parents.push_back(IndexOrNull(n.parent));
        kinds.push_back(KindName(n.kind));
        materials.push_back(IndexOrNull(n.material));
    }
    return Json{{"names", std::move(names)},
                {"parents", std::move(parents)},
                {"kinds", std::move(kinds)},
                {"materials", std::move(materials)}};
}

}  // namespace

std::string OutlineAnswer(const Outline& outline) {
    Json doc = Header();
    doc["materials"] = MaterialsJson(outline);
    doc["nodes"] = NodesJson(outline);
    return Dump(doc);
}

std::string ErrorAnswer(const std::string& message) {
    Json doc = Header();
    // The text may quote a file's bytes in any encoding; Dump replaces what is not UTF-8.
    doc["error"] = message;
    return Dump(doc);
}

}  // namespace sceneimport
