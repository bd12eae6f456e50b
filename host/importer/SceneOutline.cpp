// The walk over Assimp's node tree: iterative, since files may nest thousands of levels,
// and checked, since the import step leaves the structure as the file's reader built it.
#include "SceneOutline.h"

#include "NameText.h"
#include <assimp/material.h>
#include <assimp/scene.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace sceneimport {
namespace {

// Ends the whole import: ImportAnswer catches the exception and sends its text as the error
// answer, so no partial outline gets out.
[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error(what); }

// The stored length is capped to the string's fixed buffer, so a wrong length cannot read past it.
// Building by length keeps embedded NULs, which CleanName later turns into '?'.
std::string Raw(const aiString& s) { return std::string(s.data, std::min<size_t>(s.length, MAXLEN - 1)); }

std::string Clean(const aiString& s, size_t maxBytes) { return CleanName(Raw(s), maxBytes); }

// Assimp links a camera or light to its node by equal names. The names stay raw here because
// KindOf looks them up raw; cleaning could make two different names equal. Null entries are
// skipped, as they only cost a node its kind.
template <class T>
std::unordered_set<std::string> NamesOf(T* const* items, unsigned count, const char* what) {
    std::unordered_set<std::string> names;
    if (count > 0 && !items) Refuse(std::string("the scene lists ") + what + " it does not hold");
    for (unsigned i = 0; i < count; ++i)
        if (items[i]) names.insert(Raw(items[i]->mName));
    return names;
}

float Clamped(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

OutlineMaterial MaterialOf(const aiMaterial& m, size_t maxNameBytes) {
    OutlineMaterial out{};
    aiString name;
    if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) out.name = Clean(name, maxNameBytes);
    aiColor3D diffuse(1.0f, 1.0f, 1.0f);
    m.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    out.colour[0] = Clamped(diffuse.r);
    out.colour[1] = Clamped(diffuse.g);
    out.colour[2] = Clamped(diffuse.b);
    return out;
}

std::vector<OutlineMaterial> MaterialsOf(const aiScene& scene, size_t maxItems, size_t maxNameBytes) {
    // Checked before the reserve below, so that a wild count cannot demand a huge allocation.
    if (scene.mNumMaterials > maxItems)
        Refuse("more than " + std::to_string(maxItems) + " materials (" + std::to_string(scene.mNumMaterials) + ")");
    if (scene.mNumMaterials > 0 && !scene.mMaterials) Refuse("the scene lists materials it does not hold");
    std::vector<OutlineMaterial> materials;
    materials.reserve(scene.mNumMaterials);
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        // Refused rather than skipped: nodes refer to materials by the scene's index, which must
        // equal the position in this list.
        if (!scene.mMaterials[i]) Refuse("material " + std::to_string(i) + " is missing");
        materials.push_back(MaterialOf(*scene.mMaterials[i], maxNameBytes));
    }
    return materials;
}

// The material of the node's first mesh, -1 for a node without meshes.
int MaterialOfNode(const aiScene& scene, const aiNode& node) {
    // Further meshes of the node do not count. Each index is checked before it is followed, and
    // the result can be used directly as a position in the list from MaterialsOf.
    if (node.mNumMeshes == 0) return -1;
    if (!node.mMeshes) Refuse("a node lists meshes it does not hold");
    const unsigned index = node.mMeshes[0];
    if (index >= scene.mNumMeshes || !scene.mMeshes || !scene.mMeshes[index])
        Refuse("a node refers to mesh " + std::to_string(index) + " of " + std::to_string(scene.mNumMeshes));
    const unsigned material = scene.mMeshes[index]->mMaterialIndex;
    if (material >= scene.mNumMaterials)
        Refuse("mesh " + std::to_string(index) + " refers to material " + std::to_string(material) + " of " +
               std::to_string(scene.mNumMaterials));
    return int(material);
}

// Depth-first walk with pending_ as its stack. A node is appended to nodes_ before its children
// are pushed, so a parent's index is always lower than its children's. One object serves one Run,
// which moves the result out.
class Walk {
public:
    Walk(const aiScene& scene, size_t maxItems, size_t maxNameBytes)
        : scene_(scene),
          maxItems_(maxItems),
          maxNameBytes_(maxNameBytes),
          cameras_(NamesOf(scene.mCameras, scene.mNumCameras, "cameras")),
          lights_(NamesOf(scene.mLights, scene.mNumLights, "lights")) {}

    std::vector<OutlineNode> Run() {
        const aiNode* root = scene_.mRootNode;
        if (!root) Refuse("the file holds no node hierarchy");
        // A root that holds meshes is an object of the file (a lone top-level frame, or a
        // format without a hierarchy) rather than a container, and is kept.
        if (root->mNumMeshes > 0) {
            pending_.push_back({root, -1});
        } else {
            // This root bypasses Visit, so it is recorded here; a link back to it is then still
            // refused. Its children become top-level nodes with parent -1.
            seen_.insert(root);
            PushChildren(*root, -1);
        }
        while (!pending_.empty()) {
            // Copied before the pop, since Visit pushes onto the same vector.
            const Pending p = pending_.back();
            pending_.pop_back();
            Visit(*p.node, p.parent);
        }
        return std::move(nodes_);
    }

private:
    struct Pending {
        const aiNode* node;
        // Index in nodes_ of the parent as written out, which differs from the scene's own parent
        // when a wrapper or the root was left out.
        int parent;
    };

    void PushChildren(const aiNode& node, int self) {
        if (node.mNumChildren > 0 && !node.mChildren) Refuse("a node lists children it does not hold");
        // Pushed last to first, so that the first child is popped first: with children A and B,
        // all of A's subtree is written before B.
        for (unsigned i = node.mNumChildren; i-- > 0;) {
            if (!node.mChildren[i]) Refuse("a node lists a child it does not hold");
            pending_.push_back({node.mChildren[i], self});
        }
    }

    void Visit(const aiNode& node, int parent) {
        // Catches a node reached twice, through a shared child or a cycle. A cycle would otherwise
        // repeat its nodes until the item limit.
        if (!seen_.insert(&node).second) Refuse("the node hierarchy is not a tree");
        if (IsPivotWrapper(node)) {
            // The wrapper gets no entry and its child takes its place: with "Pivot:Lamp" below
            // node 3, "Lamp" gets parent 3.
            PushChildren(node, parent);
            return;
        }
        if (nodes_.size() >= maxItems_) Refuse("more than " + std::to_string(maxItems_) + " nodes");
        OutlineNode out;
        out.name = IsMadeUpName(node) ? std::string() : Clean(node.mName, maxNameBytes_);
        out.parent = parent;
        out.material = MaterialOfNode(scene_, node);
        out.kind = KindOf(node);
        // Taken before the push_back, when the size is the index this node is about to get.
        const int self = int(nodes_.size());
        nodes_.push_back(std::move(out));
        PushChildren(node, self);
    }

    // The Collada reader names a node that has neither name nor id "$ColladaAutoName$_<n>";
    // the host names unnamed nodes itself.
    static bool IsMadeUpName(const aiNode& node) {
        static const char kPrefix[] = "$ColladaAutoName$";
        // The length leaves out the terminating NUL, so only the prefix has to match, whatever
        // number follows.
        return std::strncmp(node.mName.C_Str(), kPrefix, sizeof kPrefix - 1) == 0;
    }

    // The LightWave scene reader puts each object below a node of its own for the pivot,
    // named "Pivot:" and the object's name.
    static bool IsPivotWrapper(const aiNode& node) {
        static const std::string kPrefix = "Pivot:";
        // Runs before PushChildren has checked the child pointers, so they are tested here; a
        // broken node counts as no wrapper and is refused there.
        if (node.mNumMeshes > 0 || node.mNumChildren != 1 || !node.mChildren || !node.mChildren[0]) return false;
        const std::string name = Raw(node.mName);
        // "Pivot:Lamp" above "Lamp" is a wrapper; "Pivot:Lamp" above "Base" is an ordinary node,
        // and so is a bare "Pivot:".
        return name.size() > kPrefix.size() && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
               name.compare(kPrefix.size(), std::string::npos, Raw(node.mChildren[0]->mName)) == 0;
    }

    Kind KindOf(const aiNode& node) const {
        // Meshes decide before names: a node with meshes is geometry even if a camera shares its
        // name. A name in both sets gives a camera.
        if (node.mNumMeshes > 0) return Kind::Geometry;
        const std::string name = Raw(node.mName);
        if (cameras_.count(name)) return Kind::Camera;
        if (lights_.count(name)) return Kind::Light;
        return Kind::Helper;
    }

    const aiScene& scene_;
    const size_t maxItems_, maxNameBytes_;
    const std::unordered_set<std::string> cameras_, lights_;
    std::unordered_set<const aiNode*> seen_;
    std::vector<Pending> pending_;
    std::vector<OutlineNode> nodes_;
};

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Geometry:
            return "geometry";
        case Kind::Camera:
            return "camera";
        case Kind::Light:
            return "light";
        case Kind::Helper:
            // Leaves the switch for the shared return, which also covers a value outside the
            // enumeration.
            break;
    }
    return "helper";
}

Outline OutlineOf(const aiScene& scene, size_t maxItems, size_t maxNameBytes) {
    Outline outline;
    // Comes before the walk, which relies on the material count having been bounded when it
    // narrows a material index to int.
    outline.materials = MaterialsOf(scene, maxItems, maxNameBytes);
    outline.nodes = Walk(scene, maxItems, maxNameBytes).Run();
    return outline;
}

}  // namespace sceneimport
