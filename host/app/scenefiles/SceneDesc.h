// A scene as plain data: what the native file and the glTF importer read into, what the
// demo scene is written as, and what a save captures. Nodes refer to each other by index,
// so a description can be checked completely before any of it reaches the host's scene.
#pragma once

#include "hostcore/SceneValues.h"
#include <optional>
#include <string>
#include <vector>

namespace scenefiles {

struct ChunkDesc {
    Class_ID classId;
    SClass_ID superClassId = 0;
    DWORD subId = 0;
    std::string data;  // the block's bytes
};

struct NodeDesc {
    hostcore::NodeKind kind = hostcore::NodeKind::Helper;
    std::string name;  // UTF-8
    int parent = -1;   // index into SceneDesc::nodes; -1 for a child of the root
    bool hidden = false;
    bool frozen = false;
    COLORREF colour = RGB(128, 128, 128);
    std::optional<hostcore::MaterialDesc> material;
    int target = -1;  // index of the node it looks at, -1 for none
    // Its place among the nodes looking at the same target (0: the one the target names
    // back), -1 when unknown: then the nodes' order decides.
    int targetOrder = -1;
    bool groupHead = false;
    bool groupMember = false;
    bool openGroup = false;
    std::vector<ChunkDesc> appData;
};

struct NamedSetDesc {
    std::string name;
    std::vector<int> nodes;
};

// Siblings keep their order in nodes: a node's children are the nodes naming it as parent,
// in the order they appear.
struct SceneDesc {
    DWORD hideFlags = 0;      // the hide-by-category flags
    TimeValue currentTime = 0;
    std::vector<NodeDesc> nodes;
    std::vector<ChunkDesc> rootAppData;
    std::vector<NamedSetDesc> namedSets;
};

// Index of a node whose parent chain loops, or -1. Parents must be in range.
int FindParentCycle(const std::vector<int>& parents);

// Every index once, each parent before its children and children in sibling order (a
// depth-first pre-order). The hierarchy must be free of cycles.
std::vector<int> CreationOrder(const SceneDesc& scene);

}  // namespace scenefiles
