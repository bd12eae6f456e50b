// The help of the script language, made from the command tables.
#include "Automation.h"

#include "Commands.h"
#include "QuilloCommandNames.h"

namespace scenehost {
namespace automation {

namespace {

// Builds the script help as one string: a fixed introduction, the command groups with usage and
// summary in two columns, and the view's command names wrapped to the line width. The middle and
// last parts are read from tables, so a new entry there appears in the help without a change here.
constexpr size_t kUsageColumn = 34;
constexpr size_t kLineWidth = 100;

// The names of the view's commands, as many to a line as fit.
std::string ViewCommandNames() {
    std::string text, line = " ";
    for (const quillo::CommandName& c : quillo::COMMAND_NAMES) {
        const std::string word = std::string(" ") + c.name;
        // The length is checked before the word is added: at 95 characters a word of 5, its blank
        // included, still fits, and one of 6 starts a new line.
        if (line.size() + word.size() > kLineWidth) {
            text += line + "\n";
            line = " ";
        }
        line += word;
    }
    return text + line + "\n";
}

}  // namespace

std::string ScriptHelpText() {
    std::string text =
        "scenehost's automation scripts: scenehost [SCENEFILE] --script FILE [--keep-going] [--timeout SECONDS]\n"
        "One command per line; blanks separate words, double quotes keep blanks in a word (\"\" is an\n"
        "empty word), an unquoted # starts a comment. Each line runs to its end, and the host's messages\n"
        "are handled, before the next; a line that fails stops the run (exit code 1) unless --keep-going.\n"
        "Nodes are named by their names.\n";
    for (const CommandGroup& group : CommandGroups()) {
        text += std::string("\n") + group.title + "\n";
        for (const Command& command : group.commands) {
            std::string line = std::string("  ") + command.usage;
            // Two blanks must remain before the summary: 32 characters are padded to 34, while 33
            // push the summary to the next line, under the same column.
            if (line.size() + 2 > kUsageColumn)
                line += "\n" + std::string(kUsageColumn, ' ');
            else
                line.resize(kUsageColumn, ' ');
            text += line + command.summary + "\n";
        }
    }
    text += "\nThe view's commands by name, for command, button, button-right and flyoff (a number works too)\n";
    return text + ViewCommandNames();
}

}  // namespace automation
}  // namespace scenehost
