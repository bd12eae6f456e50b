// Splitting script lines into words: blanks, double quotes, comments, malformed lines.
#include "ScriptParser.h"

#include <gtest/gtest.h>

using scenehost::automation::SplitLines;
using scenehost::automation::SplitScriptLine;

namespace {

// Checks the two steps that turn a script into commands: SplitLines cuts the text into lines, and
// SplitScriptLine cuts one line into words or reports why it cannot. Well-formed lines are
// compared word by word through a table of this type. Malformed ones must give an error and no
// words.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(ScriptParser, SplitsWordsAsScriptsWriteThem) {
    // A # outside quotes ends the line even inside a word, so A#B gives A. Quotes join with what
    // touches them, so x"y z"w is one word, and an empty pair is an empty word. Backslashes are
    // ordinary characters, which lets Windows paths through unchanged.
    const SplitCase cases[] = {
        {"", {}},
        {"   \t  ", {}},
        {"# only a comment", {}},
        {"   # indented comment", {}},
        {"new", {"new"}},
        {"create geometry Box", {"create", "geometry", "Box"}},
        {"  link\tA \t B  ", {"link", "A", "B"}},
        {"rename Box \"Big Box\"", {"rename", "Box", "Big Box"}},
        {"log \"a # inside quotes\" # and a comment", {"log", "a # inside quotes"}},
        {"select A#B", {"select", "A"}},
        {"create helper \"\"", {"create", "helper", ""}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"tab\tinside\"", {"tab\tinside"}},
        {"menu \"Only Lights\"", {"menu", "Only Lights"}},
        {"dump C:\\temp\\out.json", {"dump", "C:\\temp\\out.json"}},
        {"keydown ctrl\r", {"keydown", "ctrl"}},
    };
    for (const SplitCase& c : cases) {
        const auto result = SplitScriptLine(c.line);
        EXPECT_TRUE(result.ok) << c.line;
        EXPECT_EQ(result.words, c.words) << c.line;
    }
}

TEST(ScriptParser, UnterminatedQuoteIsMalformed) {
    for (const char* line : {"rename Box \"Big Box", "\"", "log \"# not a comment"}) {
        const auto result = SplitScriptLine(line);
        EXPECT_FALSE(result.ok) << line;
        // The words read before the open quote, such as "rename" and "Box", are not handed over,
        // so a caller cannot act on half a line.
        EXPECT_TRUE(result.words.empty()) << line;
        EXPECT_NE(result.error.find("quote"), std::string::npos) << line;
    }
}

TEST(ScriptParser, SplitsTextIntoLines) {
    // The empty line is kept, so an index into the result still gives the line's number in the
    // script.
    EXPECT_EQ(SplitLines("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\n"), (std::vector<std::string>{"a"}));
    // A UTF-8 byte order mark is dropped; otherwise it would stick to the first command's name.
    EXPECT_EQ(SplitLines("\xEF\xBB\xBFnew\n"), (std::vector<std::string>{"new"}));
    EXPECT_TRUE(SplitLines("").empty());
    // Names in any script pass unchanged; bytes that are not UTF-8 read as U+FFFD, their
    // line and its neighbours otherwise untouched.
    EXPECT_EQ(SplitLines("create helper \u041a\u0443\u0431\nrename Caf\xE9 \"\xE4\xB8\"\nundo"),
              (std::vector<std::string>{"create helper \u041a\u0443\u0431", "rename Caf\uFFFD \"\uFFFD\"", "undo"}));
}

}  // namespace
