// Reads the host's scene into a description, for saving.
#include "SceneTransfer.h"

#include "hostcore/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace scenefiles {
namespace {

using hostcore::HostNode;
using NodeIndex = std::unordered_map<const HostNode*, int>;

// Copies the bytes, so the description stays whole after the host changes or frees its blocks.
// Chunks keep the host's order.
std::vector<ChunkDesc> CaptureChunks(HostNode* node) {
    std::vector<ChunkDesc> chunks;
    const int count = node->AppDataChunkCount();
    for (int i = 0; i < count; ++i) {
        const AppDataChunk* c = node->AppDataChunkAt(i);
        if (!c) continue;
        ChunkDesc d;
        d.classId = c->classID;
        d.superClassId = c->superClassID;
        d.subId = c->subID;
        // A chunk without data is kept with an empty string, so its ids survive the save;
        // AddChunks gives it a block again on loading.
        if (c->data && c->length) d.data.assign(static_cast<const char*>(c->data), c->length);
        chunks.push_back(std::move(d));
    }
    return chunks;
}

// Gives -1 for null and for a node that is not in the index alike.
int IndexOf(const HostNode* node, const NodeIndex& index) {
    auto it = node ? index.find(node) : index.end();
    return it == index.end() ? -1 : it->second;
}

// The index must already hold every node, since a target may come later in the order than the node
// looking at it.
NodeDesc CaptureNode(HostNode* node, const NodeIndex& index) {
    NodeDesc d;
    d.kind = node->Kind();
    d.name = node->Name();
    // The root is not in the index, so its children get -1, which is how a description marks them.
    d.parent = IndexOf(node->Parent(), index);
    d.hidden = node->IsHiddenFlag();
    d.frozen = node->IsFrozenFlag();
    d.colour = node->GetWireColor();
    d.material = node->MaterialInfo();
    d.target = IndexOf(node->Target(), index);
    // The place is taken from the target's own list: with lookers A, B, C, node B gets 1. AddNodes
    // sorts by it when the scene is rebuilt.
    if (HostNode* target = node->Target()) {
        const std::vector<HostNode*> lookers = target->Lookers();
        d.targetOrder = int(std::find(lookers.begin(), lookers.end(), node) - lookers.begin());
    }
    d.groupHead = node->GroupHead();
    d.groupMember = node->GroupMember();
    d.openGroup = node->OpenGroup();
    d.appData = CaptureChunks(node);
    return d;
}

std::vector<NamedSetDesc> CaptureNamedSets(const hostcore::Scene& scene, const NodeIndex& index) {
    std::vector<NamedSetDesc> sets;
    for (int i = 0; i < scene.NamedSetCount(); ++i) {
        NamedSetDesc s;
        s.name = scene.NamedSetName(i);
        // Fresh for each set, so a node may belong to several sets but is listed once in each. A
        // set left with no members is still saved.
        std::vector<char> seen(index.size(), 0);
        for (HostNode* n : scene.NamedSetNodes(i)) {
            int k = IndexOf(n, index);
            if (k < 0 || seen[k]) continue;  // a member no longer in the scene, or listed twice
            seen[k] = 1;
            s.nodes.push_back(k);
        }
        sets.push_back(std::move(s));
    }
    return sets;
}

}  // namespace

SceneDesc CaptureScene(Progress& progress) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    const std::vector<HostNode*> order = scene.PreOrder();  // the root first
    progress.Phase("capturing the scene", order.size());
    NodeIndex index;
    index.reserve(order.size());
    // Skipping the root shifts positions by one: order[1] gets index 0. The loop below appends
    // nodes in the same order, so each index matches its place in desc.nodes.
    for (size_t i = 1; i < order.size(); ++i) index.emplace(order[i], int(i - 1));

    SceneDesc desc;
    desc.nodes.reserve(index.size());
    for (size_t i = 1; i < order.size(); ++i) {
        desc.nodes.push_back(CaptureNode(order[i], index));
        progress.Advance(i);
    }
    desc.hideFlags = scene.HideFlags();
    desc.currentTime = scene.CurrentTime();
    if (!order.empty()) desc.rootAppData = CaptureChunks(order[0]);
    desc.namedSets = CaptureNamedSets(scene, index);
    return desc;
}

}  // namespace scenefiles
