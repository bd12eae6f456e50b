// What both glTF readers (the checked one and the quick one) read a document into, and
// how that becomes a scene description: parents from the children lists, and the nodes of
// the chosen roots in pre-order with unique names, kinds, colours and materials.
#pragma once

#include "Limits.h"
#include "SceneDesc.h"

#include <string>
#include <vector>

namespace scenefiles {

struct GltfNode {
    std::string name;  // as in the file (UTF-8); empty when unnamed
    std::vector<int> children;
    int mesh = -1;
    int camera = -1;
    int light = -1;
};

// Each node's parent (-1 for none); throws FileFault for a node with two parents or a loop.
std::vector<int> LinkParents(const std::vector<GltfNode>& nodes);

// The imported nodes in pre-order from the roots, parents as description indices; the
// nodes' names are moved out. The hierarchy and the roots must have been checked.
SceneDesc Describe(std::vector<GltfNode> nodes, const std::vector<int>& roots,
                   const std::vector<int>& meshMaterials, const std::vector<hostcore::MaterialDesc>& materials);

}  // namespace scenefiles
