// Parents, roots and the description of an imported glTF hierarchy.
#include "GltfModel.h"

#include "JsonAccess.h"
#include "TextEncoding.h"
#include <unordered_map>

namespace scenefiles {
namespace {

using hostcore::NodeKind;

const Place kTop;

// Same input, same names: the first holder of a name keeps it, later ones get "_2", "_3"...
// The names taken are kept where the caller stores them (which must not move); here they
// are only seen, through a table of views with open addressing.
class UniqueNames {
public:
    explicit UniqueNames(size_t count) {
        size_t size = 16;
        while (size < count * 2) size *= 2;
        slots_.assign(size, std::string_view());
    }

    // The name to give to a node whose own name is base.
    std::string Choose(std::string base) const {
        if (!Contains(base)) return base;
        auto found = nextSuffix_.find(base);
        int next = found == nextSuffix_.end() ? 2 : found->second;
        std::string name;
        do name = base + "_" + std::to_string(next++);
        while (Contains(name));
        nextSuffix_[base] = next;
        return name;
    }
    // A chosen name, as stored.
    void Take(const std::string& stored) { slots_[Slot(stored)] = stored; }

private:
    size_t Slot(std::string_view name) const {
        const size_t mask = slots_.size() - 1;
        size_t i = std::hash<std::string_view>()(name) & mask;
        while (slots_[i].data() && slots_[i] != name) i = (i + 1) & mask;
        return i;
    }
    bool Contains(std::string_view name) const { return slots_[Slot(name)].data() != nullptr; }

    std::vector<std::string_view> slots_;
    mutable std::unordered_map<std::string, int> nextSuffix_;
};

COLORREF PaletteColour(const std::string& name) {
    static const COLORREF kPalette[] = {
        RGB(230, 25, 75),  RGB(60, 180, 75),  RGB(255, 225, 25), RGB(0, 130, 200), RGB(245, 130, 48), RGB(145, 30, 180),
        RGB(70, 240, 240), RGB(240, 50, 230), RGB(210, 245, 60), RGB(0, 128, 128), RGB(170, 110, 40), RGB(128, 0, 0),
    };
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return kPalette[hash % (sizeof kPalette / sizeof kPalette[0])];
}

NodeKind KindOf(const GltfNode& n) {
    if (n.mesh >= 0) return NodeKind::Geometry;
    if (n.camera >= 0) return NodeKind::Camera;
    if (n.light >= 0) return NodeKind::Light;
    return NodeKind::Helper;
}

}  // namespace

SceneDesc Describe(std::vector<GltfNode> nodes, const std::vector<int>& roots,
                   const std::vector<int>& meshMaterials, const std::vector<hostcore::MaterialDesc>& materials) {
    SceneDesc scene;
    // Each node is reached once at most (one parent each, no loops, roots listed once), so
    // the table never grows past this and the names stay where UniqueNames sees them.
    scene.nodes.reserve(nodes.size());
    UniqueNames names(nodes.size());
    struct Pending {
        int node;
        int parent;
    };
    std::vector<Pending> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, -1});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        GltfNode& g = nodes[p.node];
        NodeDesc d;
        d.kind = KindOf(g);
        d.name = names.Choose(g.name.empty() ? "node_" + std::to_string(p.node) : Utf8ToHostText(std::move(g.name)));
        d.parent = p.parent;
        d.colour = PaletteColour(d.name);
        if (g.mesh >= 0 && meshMaterials[g.mesh] >= 0) d.material = materials[meshMaterials[g.mesh]];
        const int self = int(scene.nodes.size());
        scene.nodes.push_back(std::move(d));
        names.Take(scene.nodes.back().name);
        for (auto c = g.children.rbegin(); c != g.children.rend(); ++c) stack.push_back({*c, self});
    }
    return scene;
}


std::vector<int> LinkParents(const std::vector<GltfNode>& nodes) {
    std::vector<int> parents(nodes.size(), -1);
    for (size_t p = 0; p < nodes.size(); ++p) {
        for (size_t c = 0; c < nodes[p].children.size(); ++c) {
            const int child = nodes[p].children[c];
            // The place is spelled out only for a fault: a million of them cost more than the rest.
            const auto at = [p, c] { return ((kTop / "nodes")[p] / "children")[c]; };
            if (child == int(p)) at().Fail("node " + std::to_string(p) + " lists itself as a child");
            if (parents[child] == int(p)) at().Fail("node " + std::to_string(child) + " is listed twice");
            if (parents[child] >= 0)
                at().Fail("node " + std::to_string(child) + " already has a parent (node " +
                          std::to_string(parents[child]) + ")");
            parents[child] = int(p);
        }
    }
    int looped = FindParentCycle(parents);
    if (looped >= 0) ((kTop / "nodes")[size_t(looped)]).Fail("the hierarchy loops back to this node");
    return parents;
}

}  // namespace scenefiles
