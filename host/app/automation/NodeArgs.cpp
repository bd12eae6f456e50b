// Arguments that name nodes of the scene.
#include "ScriptArgs.h"

#include "ScriptError.h"

#include <hostcore/Scene.h>

namespace scenehost {
namespace automation {

// A scene lookup that finds nothing becomes a ScriptError here, so callers get a usable node and
// need no null check.
hostcore::HostNode* NodeNamed(const std::string& name) {
    hostcore::HostNode* node = hostcore::Scene::Get().FindByName(name);
    if (!node)
        throw ScriptError("no node named '" + name + "'");
    return node;
}

// Keeps order and repeats; the first unknown name throws, so no partial list is returned.
std::vector<hostcore::HostNode*> NodesNamed(const std::vector<std::string>& names) {
    std::vector<hostcore::HostNode*> nodes;
    for (const std::string& name : names)
        nodes.push_back(NodeNamed(name));
    return nodes;
}

}  // namespace automation
}  // namespace scenehost
