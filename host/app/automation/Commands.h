// The script commands: one table of names, usages, one-line summaries, argument counts and
// handlers, gathered from the command groups (scene, utility, diagram window, host menu,
// output, display). The help (--script-help) and the messages for unknown commands are
// made from the same tables.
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
    const char* summary;  // what it does, in one line
    int minArgs;
    int maxArgs;  // kAnyCount: no upper limit
    void (*run)(Session& session, const Words& args);
};

constexpr int kAnyCount = -1;

std::vector<Command> SceneCommands();
std::vector<Command> UtilityCommands();
std::vector<Command> DiagramCommands();
std::vector<Command> HostMenuCommands();
std::vector<Command> OutputCommands();
std::vector<Command> DisplayCommands();

struct CommandGroup {
    const char* title;
    std::vector<Command> commands;
};

// Every group, in the order the help lists them.
const std::vector<CommandGroup>& CommandGroups();

// Every command, looked up by name; null for an unknown name.
const Command* FindCommand(const std::string& name);

// The known names nearest to an unknown one (by edits of letters), nearest first; empty
// when none is near enough to be a likely slip.
std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& known);
std::vector<std::string> NearestCommandNames(const std::string& name);
// "; did you mean 'hide' or 'hide-category'?", or "" for no names.
std::string DidYouMean(const std::vector<std::string>& names);

}  // namespace automation
}  // namespace scenehost
