// The script commands: one table of names, argument counts and handlers, gathered from
// the command groups (scene, utility, diagram window, output, display).
#pragma once

#include <string>
#include <vector>

namespace scenehost {
namespace automation {

class Session;

using Words = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;
    int minArgs;
    int maxArgs;  // kAnyCount: no upper limit
    void (*run)(Session& session, const Words& args);
};

constexpr int kAnyCount = -1;

std::vector<Command> SceneCommands();
std::vector<Command> UtilityCommands();
std::vector<Command> DiagramCommands();
std::vector<Command> OutputCommands();
std::vector<Command> DisplayCommands();

// Every command, looked up by name; null for an unknown name.
const Command* FindCommand(const std::string& name);

}  // namespace automation
}  // namespace scenehost
