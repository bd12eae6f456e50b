// Parents, roots and the description of an imported glTF hierarchy.
#include "GltfModel.h"

#include "ImportNames.h"
#include "JsonAccess.h"
#include <unordered_map>

namespace scenefiles {
namespace {

using hostcore::NodeKind;

const Place kTop;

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
        d.name = names.Choose(g.name.empty() ? "node_" + std::to_string(p.node) : std::move(g.name));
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
            if (parents[child] == int(p))
                ((kTop / "nodes")[p] / "children").FailThat("lists node " + std::to_string(child) + " twice");
            if (parents[child] >= 0)
                at().Fail("node " + std::to_string(child) + " is already a child of node " +
                          std::to_string(parents[child]));
            parents[child] = int(p);
        }
    }
    int looped = FindParentCycle(parents);
    if (looped >= 0) ((kTop / "nodes")[size_t(looped)]).Fail("the hierarchy loops back to this node");
    return parents;
}

}  // namespace scenefiles
