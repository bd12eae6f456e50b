// The quick glTF reader: one pass over the document with the quick scanner, keeping what
// the import needs as it comes; indices are checked once the size of every array is
// known. Any fault, or anything the checked reader might read otherwise (a member given
// twice, a whole number written as 1.0), and it gives up.
#include "GltfImport.h"

#include "FileFault.h"
#include "GltfModel.h"
#include "JsonScanner.h"
#include "QuickReading.h"
#include "Limits.h"

#include <algorithm>

namespace scenefiles {
namespace {

using GiveUp = JsonScanner::GiveUp;
using namespace quick;

// Reads one document in two stages. ReadTop takes the members in whatever order the file has them
// and appends to the lists below, storing indices without knowing whether their targets exist.
// When the text has ended and the sizes are final, the indices are checked, the parents linked and
// the roots chosen. An object serves for one Read, since the lists are filled once and the nodes
// are moved out at the end.
class QuickGltf {
public:
    QuickGltf(std::string_view text, Progress& progress) : json_(text, kMaxJsonDepth), progress_(progress) {}

    SceneDesc Read() {
        ReadTop();
        json_.ExpectEnd();
        // Has to come before LinkParents, which uses children as subscripts without checking them.
        CheckIndices();
        const std::vector<int> parents = LinkParents(nodes_);
        const std::vector<int> roots = Roots(parents);
        return Describe(std::move(nodes_), roots, meshMaterials_, materials_);
    }

private:
    // Only an upper bound can be tested here, because the array that is meant may come later in
    // the file. The result is not negative, so -1 stays free to mean "none"; CheckIndices does the
    // rest.
    int ReadIndex() {
        const uint64_t i = json_.ReadUnsigned();
        if (i >= kMaxNodes) Fail();  // no array is that long
        return static_cast<int>(i);
    }

    void ReadIndices(std::vector<int>* indices) {
        ForEachItem(json_, kMaxNodes, [&](size_t) { indices->push_back(ReadIndex()); });
    }

    // An array whose items matter only by their number.
    size_t CountItems() {
        return ForEachItem(json_, kMaxNodes, [&](size_t) { json_.SkipValue(); });
    }

    void ReadTop() {
        static const char* const kNames[] = {"asset", "nodes", "meshes", "cameras", "materials",
                                             "scenes", "scene", "extensions"};
        Members members;
        ForEachMember(json_, [&](Key key) {
            // The case numbers are positions in kNames, so the two have to be changed together. A
            // member not in the list is skipped, which moves the scanner on to the next one.
            switch (members.Which(key, kNames)) {
            case 0: ReadAsset(); break;
            case 1: ForEachItem(json_, kMaxNodes, [&](size_t) { ReadNode(); }); break;
            case 2: ForEachItem(json_, kMaxNodes, [&](size_t) { ReadMesh(); }); break;
            case 3: cameras_ = CountItems(); break;
            case 4: ForEachItem(json_, kMaxNodes, [&](size_t i) { ReadMaterial(i); }); break;
            case 5: ForEachItem(json_, kMaxNodes, [&](size_t) { ReadScene(); }); break;
            case 6: scene_ = ReadIndex(); break;
            case 7: ReadExtensions(); break;
            default: json_.SkipValue(); break;
            }
        });
        // Position 0 is "asset", without which no version was checked.
        if (!members.Has(0)) Fail();
    }

    void ReadAsset() {
        const bool versioned = ReadMember(json_, "version", [&] {
            const Key version = json_.ReadString();
            // A glTF 1.0 version gives up here as well; the checked reader then words the message.
            if (version.size() > 32 || version.substr(0, 2) != "2.") Fail();
        });
        if (!versioned) Fail();
    }

    // Lights are needed only as a count, which stays 0 when either level is absent.
    void ReadExtensions() {
        ReadMember(json_, "KHR_lights_punctual", [&] {
            ReadMember(json_, "lights", [&] { lights_ = CountItems(); });
        });
    }

    // Appends one entry for each item, so a position in materials_ is the material's glTF index,
    // also used for the fallback name.
    void ReadMaterial(size_t index) {
        static const char* const kNames[] = {"name", "pbrMetallicRoughness"};
        hostcore::MaterialDesc desc;
        desc.classId = STANDARD_MATERIAL_CLASS_ID;
        desc.colour = Color{1, 1, 1};
        std::string name;
        Members members;
        ForEachMember(json_, [&](Key key) {
            switch (members.Which(key, kNames)) {
            case 0: {
                const Key text = json_.ReadString();
                if (text.size() > kMaxNameBytes) Fail();
                name.assign(text);
                break;
            }
            case 1: desc.colour = ReadBaseColour(); break;
            default: json_.SkipValue(); break;
            }
        });
        desc.name = name.empty() ? "material_" + std::to_string(index) : name;
        materials_.push_back(std::move(desc));
    }

    Color ReadBaseColour() {
        Color colour{1, 1, 1};
        ReadMember(json_, "baseColorFactor", [&] {
            double factor[4] = {};
            const size_t count = ForEachItem(json_, kMaxNodes, [&](size_t i) {
                // Comes before the store, since factor has room for four numbers.
                if (i >= 4) Fail();
                factor[i] = json_.ReadNumber();
                // Written as a negated range so that a NaN would fail too.
                if (!(factor[i] >= 0.0 && factor[i] <= 1.0)) Fail();
            });
            // The items were stored as they came, so a list that was too short shows only now.
            if (count != 4) Fail();
            colour = Color{float(factor[0]), float(factor[1]), float(factor[2])};
        });
        return colour;
    }

    void ReadMesh() {
        int material = -1;
        const bool primitives = ReadMember(json_, "primitives", [&] {
            ForEachItem(json_, kMaxNodes, [&](size_t i) {
                // Only the first primitive's material counts; a mesh with an empty list keeps -1.
                if (i == 0)
                    ReadMember(json_, "material", [&] { material = ReadIndex(); });
                else
                    json_.SkipValue();
            });
        });
        if (!primitives) Fail();
        // Pushed for each mesh, with or without a material, so the size of this list doubles as
        // the number of meshes.
        meshMaterials_.push_back(material);
    }

    void ReadNode() {
        static const char* const kNames[] = {"name", "children", "mesh", "camera", "extensions"};
        GltfNode node;
        Members members;
        ForEachMember(json_, [&](Key key) {
            switch (members.Which(key, kNames)) {
            case 0: {
                const Key name = json_.ReadString();
                if (name.size() > kMaxImportedNameBytes) Fail();
                node.name.assign(name);
                break;
            }
            case 1: ReadIndices(&node.children); break;
            case 2: node.mesh = ReadIndex(); break;
            case 3: node.camera = ReadIndex(); break;
            case 4: node.light = ReadNodeLight(); break;
            default: json_.SkipValue(); break;
            }
        });
        nodes_.push_back(std::move(node));
        // Progress is reported once per node, as the scanner's position in the text.
        progress_.Advance(json_.Offset());
    }

    // Stays -1 when the extension or its light member is absent.
    int ReadNodeLight() {
        int light = -1;
        ReadMember(json_, "KHR_lights_punctual", [&] { ReadMember(json_, "light", [&] { light = ReadIndex(); }); });
        return light;
    }

    void ReadScene() {
        std::vector<int> roots;
        ReadMember(json_, "nodes", [&] { ReadIndices(&roots); });
        // A scene without nodes still adds an empty list, so positions match the scene indices and
        // the size is the scene count.
        sceneRoots_.push_back(std::move(roots));
    }

    void CheckIndices() const {
        // A negative index means "none" and passes; with a count of 2, index 1 passes and index 2
        // does not.
        const auto inRange = [](int i, size_t count) { return i < 0 || static_cast<size_t>(i) < count; };
        for (int m : meshMaterials_)
            if (!inRange(m, materials_.size())) Fail();
        for (const GltfNode& n : nodes_) {
            if (!inRange(n.mesh, meshMaterials_.size()) || !inRange(n.camera, cameras_) || !inRange(n.light, lights_))
                Fail();
            for (int c : n.children)
                if (!inRange(c, nodes_.size())) Fail();
        }
        if (!inRange(scene_, sceneRoots_.size())) Fail();
    }

    // Every scene's roots are checked; the chosen scene's are taken, or else every node
    // without a parent.
    std::vector<int> Roots(const std::vector<int>& parents) const {
        std::vector<char> seen(parents.size(), 0);
        for (const std::vector<int>& roots : sceneRoots_) {
            // A list longer than the nodes must repeat one or name one that does not exist, so it
            // is refused without a walk.
            if (roots.size() > parents.size()) Fail();
            for (int n : roots) {
                // The range test has to stand first, as it guards the subscripts after it.
                if (static_cast<size_t>(n) >= parents.size() || parents[n] >= 0 || seen[n]) Fail();
                seen[n] = 1;
            }
            // Reset for the next scene, which may list the same nodes.
            for (int n : roots) seen[n] = 0;
        }
        // CheckIndices has already held scene_ to the number of scenes.
        if (scene_ >= 0) return sceneRoots_[scene_];
        std::vector<int> roots;
        for (size_t i = 0; i < parents.size(); ++i)
            if (parents[i] < 0) roots.push_back(static_cast<int>(i));
        return roots;
    }

    JsonScanner json_;
    Progress& progress_;
    std::vector<hostcore::MaterialDesc> materials_;
    std::vector<int> meshMaterials_;
    std::vector<GltfNode> nodes_;
    std::vector<std::vector<int>> sceneRoots_;
    size_t cameras_ = 0;
    size_t lights_ = 0;
    // Stays -1 when the document names no scene.
    int scene_ = -1;
};

}  // namespace

std::optional<SceneDesc> QuickImportGltfJson(std::string_view jsonText, Progress& progress) {
    try {
        // Either exception discards the half-filled reader, so a caller gets a complete
        // description or none. LinkParents throws FileFault where the scanner's own way out is
        // GiveUp, hence the two handlers.
        return QuickGltf(jsonText, progress).Read();
    } catch (const GiveUp&) {
    } catch (const FileFault&) {
        // The checked reader reports it, with every fault before it in its own order.
    }
    return std::nullopt;
}

}  // namespace scenefiles
