// Display commands: what the scene shows at the moment rather than what it holds: the
// hide-by-category flags and the current time, and the colour keys that animate a
// material over time. None of them makes an undo entry but the colour key, as in the
// application's menus.
#include "Commands.h"

#include "ScriptArgs.h"
#include "ScriptError.h"

#include <hostcore/Scene.h>

namespace scenehost {
namespace automation {

namespace {

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

bool OnOrOff(const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    throw ScriptError("expected on or off, not '" + word + "'");
}

void HideCategory(Session&, const Words& args) {
    const std::optional<NodeKind> kind = hostcore::KindFromName(args[0]);
    if (!kind || *kind == NodeKind::Root)
        throw ScriptError("unknown kind '" + args[0] + "' (geometry, shape, light, camera, helper, spacewarp, other)");
    const DWORD flag = hostcore::HideFlagOf(*kind);
    const DWORD flags = Scene::Get().HideFlags();
    Scene::Get().SetHideFlags(OnOrOff(args[1]) ? flags | flag : flags & ~flag);
}

void Time(Session&, const Words& args) {
    Scene::Get().SetCurrentTime(ParseInteger(args[0], "TICKS"));
}

void MaterialKey(Session&, const Words& args) {
    HostNode* node = NodeNamed(args[0]);
    const COLORREF colour = ParseColour(args[2]);
    const Color c{GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f};
    if (node == Scene::Get().Root() || !Scene::Get().SetMaterialKey(node, ParseInteger(args[1], "TICKS"), c))
        throw ScriptError("'" + args[0] + "' has no material");
}

}  // namespace

std::vector<Command> DisplayCommands() {
    return {
        {"hide-category", "hide-category KIND on|off",
         "hide or show a category of nodes, as the host's Display menu does", 2, 2, HideCategory},
        {"time", "time TICKS", "set the host's current time", 1, 1, Time},
        {"material-key", "material-key NAME TICKS RRGGBB",
         "give a node's material a colour key at a time", 3, 3, MaterialKey},
    };
}

}  // namespace automation
}  // namespace scenehost
