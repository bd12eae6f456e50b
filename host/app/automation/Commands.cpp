// The command table.
#include "Commands.h"

#include <map>

namespace scenehost {
namespace automation {

// The table is built once, on the first call, and not changed afterwards, so a returned pointer
// stays good for the rest of the run.
const Command* FindCommand(const std::string& name) {
    static const std::map<std::string, Command> table = [] {
        std::map<std::string, Command> all;
        for (const auto& group : {SceneCommands(), UtilityCommands(), DiagramCommands(), OutputCommands(), DisplayCommands()}) {
            // When two groups share a name, emplace keeps the entry of the group listed first.
            for (const Command& command : group)
                all.emplace(command.name, command);
        }
        return all;
    }();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace automation
}  // namespace scenehost
