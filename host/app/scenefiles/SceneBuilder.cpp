// Builds the host's scene from a description, replacing what was there.
#include "SceneTransfer.h"

#include "hostcore/Scene.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace scenefiles {
namespace {

using hostcore::HostNode;
using hostcore::Scene;

void AddChunks(Animatable* owner, const std::vector<ChunkDesc>& chunks) {
    for (const ChunkDesc& c : chunks) {
        // The host frees the block with free(); an empty chunk still gets a block.
        void* block = std::malloc(c.data.empty() ? 1 : c.data.size());
        if (!block) continue;
        if (!c.data.empty()) std::memcpy(block, c.data.data(), c.data.size());
        owner->AddAppDataChunk(c.classId, c.superClassId, c.subId, DWORD(c.data.size()), block);
    }
}

// A member's open state is its head's, so only a head's is applied.
void ApplyGroupFlags(Scene& scene, HostNode* node, const NodeDesc& d) {
    if (d.groupHead) {
        scene.SetGroupHead(node, true);
        if (d.openGroup) scene.SetGroupOpen(node, true);
    }
    if (d.groupMember) scene.SetGroupMember(node, true);
}

// The nodes of desc with every state they describe (under the root where they name no
// parent), in the scene as it is; what each description index became.
std::vector<HostNode*> AddNodes(const SceneDesc& desc, Progress& progress) {
    Scene& scene = Scene::Get();
    std::vector<HostNode*> made(desc.nodes.size(), nullptr);
    progress.Phase("building the scene", desc.nodes.size());
    uint64_t done = 0;
    for (int i : CreationOrder(desc)) {
        const NodeDesc& d = desc.nodes[i];
        // Its app data first: a plug-in that stamps the nodes it hears of would otherwise have
        // its stamp replaced by the one saved in the file.
        HostNode* node = scene.CreateNode(d.kind, d.name, d.parent < 0 ? nullptr : made[d.parent],
                                          [&d](HostNode& n) { AddChunks(&n, d.appData); });
        made[i] = node;
        scene.SetWireColor(node, d.colour);
        if (d.material) scene.SetMaterial(node, d.material);
        ApplyGroupFlags(scene, node, d);
        progress.Advance(++done);
    }
    // Each target's lookers join in their order (node order where none is given), so the
    // target names back the same node as when the scene was saved.
    std::vector<int> lookers;
    for (size_t i = 0; i < desc.nodes.size(); ++i)
        if (desc.nodes[i].target >= 0) lookers.push_back(int(i));
    auto place = [&desc](int i) {
        const int order = desc.nodes[i].targetOrder;
        return std::make_pair(order < 0 ? INT_MAX : order, i);
    };
    std::stable_sort(lookers.begin(), lookers.end(), [&](int a, int b) { return place(a) < place(b); });
    for (int i : lookers) scene.SetTarget(made[i], made[desc.nodes[i].target]);
    // Hidden and frozen last, so no state above is refused for a frozen node.
    for (size_t i = 0; i < desc.nodes.size(); ++i) {
        if (desc.nodes[i].hidden) scene.SetHidden(made[i], true);
        if (desc.nodes[i].frozen) scene.SetFrozen(made[i], true);
    }
    return made;
}

// Names the scene or an earlier node of desc has already get the first free "_2", "_3"...
void MakeNamesUnique(SceneDesc& desc) {
    std::unordered_set<std::string> taken;
    Scene::Get().VisitPreOrder([&taken](HostNode* n) {
        taken.insert(n->Name());
        return true;
    });
    for (NodeDesc& d : desc.nodes) {
        if (taken.insert(d.name).second) continue;
        std::string name;
        for (int suffix = 2; !taken.insert(name = d.name + "_" + std::to_string(suffix)).second; ++suffix) {
        }
        d.name = std::move(name);
    }
}

}  // namespace

void BuildScene(const SceneDesc& desc, Progress& progress) {
    Scene& scene = Scene::Get();
    scene.Reset();
    // A loaded scene starts with an empty history; nothing of the build is recorded.
    const bool wasRecording = scene.UndoRecording();
    scene.SetUndoRecording(false);
    const std::vector<HostNode*> made = AddNodes(desc, progress);
    for (const NamedSetDesc& s : desc.namedSets) {
        std::vector<HostNode*> members;
        members.reserve(s.nodes.size());
        for (int n : s.nodes) members.push_back(made[n]);
        scene.SetNamedSet(s.name, members);
    }
    AddChunks(scene.Root(), desc.rootAppData);
    scene.SetHideFlags(desc.hideFlags);
    scene.SetCurrentTime(desc.currentTime);
    scene.SetUndoRecording(wasRecording);
}

void MergeScene(SceneDesc desc, const std::string& label, Progress& progress) {
    MakeNamesUnique(desc);
    theHold.Begin();
    try {
        AddNodes(desc, progress);
    } catch (...) {
        theHold.Cancel();
        throw;
    }
    theHold.Accept(label.c_str());
}

}  // namespace scenefiles
