// glTF 2.0 document import (the JSON part; .glb containers are unpacked beforehand).
#include "GltfImport.h"

#include "GltfModel.h"
#include "JsonAccess.h"
#include "Limits.h"

namespace scenefiles {
namespace {

using hostcore::NodeKind;

// The sizes of the arrays that nodes index into.
struct Counts {
    // An array the document lacks counts as 0, so every index into it is refused.
    size_t nodes = 0, meshes = 0, cameras = 0, lights = 0, materials = 0, scenes = 0;
};

const Place kTop;

// Null means the member is absent, which callers treat as a default and not as a fault; a member
// that is present has to pass RequireArray.
const Json* OptionalArray(const Json& object, const char* name, const Place& at, size_t maxItems) {
    const Json* v = FindMember(object, name);
    if (v) RequireArray(*v, at / name, maxItems);
    return v;
}

const Json* OptionalObject(const Json& object, const char* name, const Place& at) {
    const Json* v = FindMember(object, name);
    if (v) RequireObject(*v, at / name);
    return v;
}

// What an index names, for the messages: "there is no mesh 4 (the file has 2 meshes)".
struct Noun {
    const char* one;
    const char* many;
};
constexpr Noun kNode{"node", "nodes"}, kMesh{"mesh", "meshes"}, kCamera{"camera", "cameras"},
    kLight{"light", "lights"}, kMaterial{"material", "materials"}, kScene{"scene", "scenes"};

// Gives "no meshes" for 0, "1 mesh" for 1 and "2 meshes" for 2.
std::string CountOf(size_t count, const Noun& noun) {
    if (count == 0) return std::string("no ") + noun.many;
    return std::to_string(count) + " " + (count == 1 ? noun.one : noun.many);
}

// An index into one of the document's arrays, refused by what it would name.
size_t RequireIndex(const Json& value, const Place& at, size_t count, const Noun& noun) {
    // A negative whole number skips RequireUnsigned, so that it gets the message "there is no mesh
    // -1" with its own value in it.
    const bool negative = value.is_number_integer() && !value.is_number_unsigned();
    const uint64_t i = negative ? 0 : RequireUnsigned(value, at, UINT64_MAX);
    // With a count of 2, index 1 passes and index 2 fails; with a count of 0 nothing passes.
    if (negative || i >= count)
        at.Fail(std::string("there is no ") + noun.one + " " +
                (negative ? std::to_string(value.get<int64_t>()) : std::to_string(i)) + " (the file has " +
                CountOf(count, noun) + ")");
    return size_t(i);
}

// Returns -1 when the member is absent, the value GltfNode uses for "none". The cast to int relies
// on count coming from an array already held to kMaxNodes.
int OptionalIndex(const Json& object, const char* name, const Place& at, size_t count, const Noun& noun) {
    const Json* v = FindMember(object, name);
    return v ? int(RequireIndex(*v, at / name, count, noun)) : -1;
}

// glTF 1.0 wrote its version as "1.0", and some of its exporters as the number 1.
bool IsGltf1Version(const Json& version) {
    // Both 1 and 1.0 match here as numbers, while the string test below takes whatever starts with
    // "1.", such as "1.1".
    if (version.is_number()) return version.get<double>() == 1.0;
    return version.is_string() && version.get_ref<const std::string&>().compare(0, 2, "1.") == 0;
}

// Runs before the rest of the document is looked at, so a file of another version is told so first
// and not faulted for some detail that its version writes differently.
void CheckAsset(const Json& doc) {
    const Json& asset = RequireObject(RequireMember(doc, "asset", kTop), kTop / "asset");
    const Place at = kTop / "asset" / "version";
    const Json& value = RequireMember(asset, "version", kTop / "asset");
    // Asked before RequireString, because the version may be the number 1 and should still get the
    // glTF 1.0 message.
    if (IsGltf1Version(value)) at.Fail(kGltf1Message);
    std::string version = RequireString(value, at, 32);
    // "2.0" and "2.1" pass; "2" and "20.0" do not, since the dot has to follow the 2.
    if (version.compare(0, 2, "2.") != 0)
        at.Fail("glTF version " + QuoteBytes(version) + " is not supported (only 2.x)");
}

// Null when the extensions object, the KHR_lights_punctual object or its lights array is absent;
// CountArrays then counts no lights, and a node that refers to one is refused.
const Json* LightsOf(const Json& doc) {
    const Json* extensions = OptionalObject(doc, "extensions", kTop);
    if (!extensions) return nullptr;
    const Place at = kTop / "extensions";
    const Json* punctual = OptionalObject(*extensions, "KHR_lights_punctual", at);
    return punctual ? OptionalArray(*punctual, "lights", at / "KHR_lights_punctual", kMaxNodes) : nullptr;
}

// Checks that each array is an array of bounded length before an element is read. The readers
// below depend on it: they index doc["nodes"] and the others up to these counts without looking
// again.
Counts CountArrays(const Json& doc) {
    Counts c;
    auto size = [&](const char* name) {
        const Json* v = OptionalArray(doc, name, kTop, kMaxNodes);
        return v ? v->size() : 0;
    };
    c.nodes = size("nodes");
    c.meshes = size("meshes");
    c.cameras = size("cameras");
    c.materials = size("materials");
    c.scenes = size("scenes");
    const Json* lights = LightsOf(doc);
    c.lights = lights ? lights->size() : 0;
    return c;
}

// A material without pbrMetallicRoughness or without baseColorFactor is white.
Color ReadBaseColour(const Json& material, const Place& at) {
    Color white{1, 1, 1};
    const Json* pbr = OptionalObject(material, "pbrMetallicRoughness", at);
    if (!pbr) return white;
    const Place pbrAt = at / "pbrMetallicRoughness";
    // No limit is set here because the exact length is tested below with a message of its own.
    const Json* factor = OptionalArray(*pbr, "baseColorFactor", pbrAt, SIZE_MAX);
    if (!factor) return white;
    const Place f = pbrAt / "baseColorFactor";
    if (factor->size() != 4) f.Fail("expected four numbers 0..1, found " + std::to_string(factor->size()));
    // All four numbers are checked before the first is converted. The fourth is dropped from the
    // result but still has to be valid: [1, 0.5, 0, 2] is refused at its last item.
    for (size_t i = 0; i < 4; ++i) RequireNumberInRange((*factor)[i], f[i], 0.0, 1.0);
    return Color{float((*factor)[0].get<double>()), float((*factor)[1].get<double>()),
                 float((*factor)[2].get<double>())};
}

std::vector<hostcore::MaterialDesc> ReadMaterials(const Json& doc, size_t count) {
    std::vector<hostcore::MaterialDesc> materials;
    // doc["materials"] is evaluated only when count is above 0, and then the array is known to
    // exist.
    for (size_t i = 0; i < count; ++i) {
        const Place at = (kTop / "materials")[i];
        const Json& m = RequireObject(doc["materials"][i], at);
        hostcore::MaterialDesc desc;
        desc.classId = STANDARD_MATERIAL_CLASS_ID;
        const Json* name = FindMember(m, "name");
        std::string text = name ? RequireString(*name, at / "name", kMaxNameBytes) : std::string();
        // A missing name and an empty one are treated alike: the material at index 3 becomes
        // "material_3". Two materials may still end up with the same name.
        desc.name = text.empty() ? "material_" + std::to_string(i) : text;
        desc.colour = ReadBaseColour(m, at);
        materials.push_back(std::move(desc));
    }
    return materials;
}

// The material of each mesh's first primitive, -1 for none.
std::vector<int> ReadMeshMaterials(const Json& doc, const Counts& counts) {
    std::vector<int> result;
    for (size_t i = 0; i < counts.meshes; ++i) {
        const Place at = (kTop / "meshes")[i];
        const Json& mesh = RequireObject(doc["meshes"][i], at);
        // The member must be there but may be an empty list, which leaves the mesh without a
        // material. Primitives after the first are not looked at.
        const Json& primitives = RequireArray(RequireMember(mesh, "primitives", at), at / "primitives", SIZE_MAX);
        int material = -1;
        if (!primitives.empty()) {
            const Place first = (at / "primitives")[0];
            material =
                OptionalIndex(RequireObject(primitives[0], first), "material", first, counts.materials, kMaterial);
        }
        // Pushed even when it is -1, so that a mesh index is also an index into this list.
        result.push_back(material);
    }
    return result;
}

// Resolves nothing, but range-checks every index it stores. LinkParents and Describe use those
// indices directly as subscripts and depend on that.
std::vector<GltfNode> ReadNodes(const Json& doc, const Counts& counts) {
    std::vector<GltfNode> nodes(counts.nodes);
    for (size_t i = 0; i < counts.nodes; ++i) {
        const Place at = (kTop / "nodes")[i];
        const Json& node = RequireObject(doc["nodes"][i], at);
        GltfNode& n = nodes[i];
        if (const Json* name = FindMember(node, "name"))
            n.name = RequireString(*name, at / "name", kMaxImportedNameBytes);
        if (const Json* children = OptionalArray(node, "children", at, kMaxNodes)) {
            for (size_t c = 0; c < children->size(); ++c)
                n.children.push_back(int(RequireIndex((*children)[c], (at / "children")[c], counts.nodes, kNode)));
        }
        n.mesh = OptionalIndex(node, "mesh", at, counts.meshes, kMesh);
        n.camera = OptionalIndex(node, "camera", at, counts.cameras, kCamera);
        // Without the extension, or without a light in it, n.light keeps its default of -1.
        if (const Json* ext = OptionalObject(node, "extensions", at)) {
            const Place extAt = at / "extensions";
            if (const Json* light = OptionalObject(*ext, "KHR_lights_punctual", extAt))
                n.light = OptionalIndex(*light, "light", extAt / "KHR_lights_punctual", counts.lights, kLight);
        }
    }
    return nodes;
}

// seen is all zero on entry and on return; it has a place for each node.
std::vector<int> SceneRoots(const Json& scene, const Place& at, const std::vector<int>& parents,
                            std::vector<char>& seen) {
    std::vector<int> roots;
    // Longer than the nodes, a list names one twice or one that does not exist: the loop
    // says which.
    const Json* list = OptionalArray(scene, "nodes", at, kMaxNodes);
    if (!list) return roots;
    for (size_t i = 0; i < list->size(); ++i) {
        const Place rootAt = (at / "nodes")[i];
        // parents has one entry for each node, so its size is the node count, and n can be used as
        // a subscript in parents and seen.
        const size_t n = RequireIndex((*list)[i], rootAt, parents.size(), kNode);
        // Describe relies on this: a root that was also a child would be reached twice.
        if (parents[n] >= 0)
            rootAt.Fail("node " + std::to_string(n) + " is a child of node " + std::to_string(parents[n]) +
                        ", not a root");
        if (seen[n]) (at / "nodes").FailThat("lists node " + std::to_string(n) + " twice");
        seen[n] = 1;
        roots.push_back(int(n));
    }
    // Clears only the entries this scene set, so the cost follows the length of its list and not
    // the number of nodes, however many scenes share seen.
    for (int n : roots) seen[n] = 0;
    return roots;
}

// The roots of the document's scene (checking every scene), or all parentless nodes when
// the document names none.
std::vector<int> ChooseRoots(const Json& doc, const Counts& counts, const std::vector<int>& parents) {
    std::vector<std::vector<int>> sceneRoots;
    std::vector<char> seen(parents.size(), 0);
    // Each scene is read before one is chosen, so a fault in a scene that is not used is still
    // reported.
    for (size_t s = 0; s < counts.scenes; ++s) {
        const Place at = (kTop / "scenes")[s];
        sceneRoots.push_back(SceneRoots(RequireObject(doc["scenes"][s], at), at, parents, seen));
    }
    int chosen = OptionalIndex(doc, "scene", kTop, counts.scenes, kScene);
    if (chosen >= 0) return sceneRoots[chosen];
    std::vector<int> roots;
    // With parents {-1, 0, -1} the roots are nodes 0 and 2. A document that has scenes but no
    // "scene" member comes here too.
    for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] < 0) roots.push_back(int(i));
    return roots;
}

}  // namespace

// The order matters: the counts come first because each reader checks its indices against them,
// LinkParents needs checked children, ChooseRoots needs the parents, and Describe needs a
// hierarchy without loops or shared children. A fault in any step leaves by exception, so the
// first one met is the one reported.
SceneDesc ImportGltfJsonChecked(const std::string& jsonText) {
    const Json doc = ParseJsonDocument(jsonText, kMaxJsonDepth);
    RequireObject(doc, kTop);
    CheckAsset(doc);
    const Counts counts = CountArrays(doc);
    const std::vector<hostcore::MaterialDesc> materials = ReadMaterials(doc, counts.materials);
    const std::vector<int> meshMaterials = ReadMeshMaterials(doc, counts);
    std::vector<GltfNode> nodes = ReadNodes(doc, counts);
    const std::vector<int> parents = LinkParents(nodes);
    const std::vector<int> roots = ChooseRoots(doc, counts, parents);
    return Describe(std::move(nodes), roots, meshMaterials, materials);
}

SceneDesc ImportGltfJson(const std::string& jsonText, Progress& progress) {
    // When the quick reader gives nothing, the checked one starts again from the text and either
    // builds the description or throws the fault. Only the quick reader reports progress.
    if (std::optional<SceneDesc> quick = QuickImportGltfJson(jsonText, progress)) return std::move(*quick);
    return ImportGltfJsonChecked(jsonText);
}

}  // namespace scenefiles
