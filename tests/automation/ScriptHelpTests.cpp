// The script language as a user learns it: --script-help lists every command of every
// table with its usage and what it does, the guide holds the same text, and a command the
// host does not know is answered with the nearest it knows.
#include "Automation.h"
#include "AutomationFixture.h"
#include "Commands.h"
#include "QuilloCommandNames.h"

#include <cstring>
#include <set>

using automationtest::AutomationTest;
using automationtest::ReadFile;
using scenehost::automation::Command;
using scenehost::automation::CommandGroup;
using scenehost::automation::CommandGroups;
using scenehost::automation::FindCommand;
using scenehost::automation::NearestCommandNames;
using scenehost::automation::ScriptHelpText;

namespace {

// Holds the command tables, the printed help, the guide and the unknown-command message to each
// other. The first test walks the tables and looks up each entry in the help text, the second
// compares the guide's block with that text, and the last two check the suggestions, first from
// the function and then in a script's log. A new command therefore needs a unique name, a usage
// that starts with that name, a one-line summary and a refreshed block in the guide.
TEST(ScriptHelp, EveryCommandOfEveryTableIsListedWithItsUsageAndSummary) {
    const std::string help = ScriptHelpText();
    std::set<std::string> names;
    size_t count = 0;
    for (const CommandGroup& group : CommandGroups()) {
        EXPECT_NE(help.find(std::string("\n") + group.title + "\n"), std::string::npos) << group.title;
        for (const Command& command : group.commands) {
            ++count;
            EXPECT_TRUE(names.insert(command.name).second) << "two commands named " << command.name;
            // Compares addresses, so the lookup must return the table's own entry and not merely
            // one of the same name.
            EXPECT_EQ(FindCommand(command.name), &command) << command.name;
            const std::string name = command.name, usage = command.usage;
            // The blank is compared too: for "drag" the first 5 characters of the usage must be
            // "drag ", so a longer word that merely starts with the name does not pass.
            EXPECT_TRUE(usage == name || usage.compare(0, name.size() + 1, name + " ") == 0) << usage;
            EXPECT_GT(std::string(command.summary).size(), 8u) << command.name;
            EXPECT_EQ(std::string(command.summary).find('\n'), std::string::npos) << command.name;
            // The usage starts a line and the summary ends one, with only blanks between.
            const size_t at = help.find("\n  " + usage);
            ASSERT_NE(at, std::string::npos) << usage;
            const size_t summary = help.find(command.summary, at);
            ASSERT_NE(summary, std::string::npos) << command.summary;
            // The 3 is the line break and two blanks searched for above. With a match at 100 and
            // the usage "undo", the usage fills 103 to 106 and the search starts at 107. If the
            // match was really the start of a longer usage, its next character is found instead of
            // the summary and the check fails.
            EXPECT_EQ(help.find_first_not_of(" \n", at + 3 + usage.size()), summary) << usage;
            EXPECT_EQ(help[summary + std::string(command.summary).size()], '\n') << usage;
        }
    }
    // Without a lower bound, empty tables would pass the loop above with nothing checked.
    EXPECT_GT(count, 50u);
    // The view's commands, each by the name the command verbs take.
    const size_t viewNames = help.find("\nThe view's commands by name");
    ASSERT_NE(viewNames, std::string::npos);
    for (const quillo::CommandName& c : quillo::COMMAND_NAMES) {
        const size_t at = help.find(std::string(" ") + c.name, viewNames);
        // Adding 1 steps over the leading blank; the character after the name must end the word,
        // so a longer name does not count as this one.
        EXPECT_TRUE(at != std::string::npos && (help[at + 1 + std::strlen(c.name)] == ' ' ||
                                                help[at + 1 + std::strlen(c.name)] == '\n'))
            << c.name;
    }
    for (const char* verb : {"load", "select", "command", "host-menu", "snapshot", "time"})
        EXPECT_TRUE(names.count(verb)) << verb;
}

TEST(ScriptHelp, TheGuideHoldsTheHelpAsTheHostPrintsIt) {
    const std::string guide = ReadFile(QUILLO_GUIDE_PATH);
    // The marker takes in the opening fence, so the compared text starts right after it. It must
    // match the guide to the byte, line break included.
    const std::string marker = "<!-- The output of scenehost --script-help, kept the same by the automation's tests. -->\n```text\n";
    const size_t begin = guide.find(marker);
    ASSERT_NE(begin, std::string::npos) << "docs/GUIDE.md has no copy of the script help";
    const size_t start = begin + marker.size();
    const size_t end = guide.find("```\n", start);
    ASSERT_NE(end, std::string::npos);
    // An exact comparison up to the closing fence, so the help's last line break counts as well.
    EXPECT_EQ(guide.substr(start, end - start), ScriptHelpText())
        << "docs/GUIDE.md: replace the block with the output of tools/scenehost --script-help";
}

TEST(ScriptHelp, TheNearestCommandsOfASlip) {
    const struct {
        const char* word;
        // Compared as a whole, so the order and number of suggestions matter; an empty list means
        // that nothing is near enough to suggest.
        std::vector<std::string> nearest;
    } cases[] = {
        {"selct", {"select"}},
        {"Undo", {"undo"}},
        {"hostmenu", {"host-menu"}},
        {"snapshoot", {"snapshot"}},
        {"clcik", {"click"}},
        {"hid", {"hide", "hide-category"}},
        {"clear", {"clear-selection"}},
        {"frobnicate", {}},
        {"x", {}},
        {"", {}},
        {std::string(100000, 'h').c_str(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestCommandNames(c.word), c.nearest) << c.word;
}

using UnknownCommandTest = AutomationTest;

TEST_F(UnknownCommandTest, TheMessageNamesTheNearestCommandsAndTheHelp) {
    // One suggestion is quoted alone, two are joined with "or", and with none the question is left
    // out altogether.
    const std::pair<const char*, const char*> cases[] = {
        {"selct Box", "test.script:1: unknown command 'selct'; did you mean 'select'? "
                      "(scenehost --script-help lists every command)"},
        {"hid Box", "test.script:1: unknown command 'hid'; did you mean 'hide' or 'hide-category'? "
                    "(scenehost --script-help lists every command)"},
        {"frobnicate", "test.script:1: unknown command 'frobnicate' (scenehost --script-help lists every command)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.first), 1) << c.first;
        // The line break at the end of the searched text makes sure that nothing follows the
        // message. Each case has its own misspelt word, so an earlier case's message cannot
        // satisfy a later one.
        EXPECT_NE(LogText().find(std::string("scenehost: ") + c.second + "\n"), std::string::npos) << LogText();
    }
}

}  // namespace
