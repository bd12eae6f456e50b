// Splits an automation script into lines, and a line into words: blanks separate words,
// double quotes group blanks into a word ("" is an empty word), an unquoted # starts a
// comment.
#pragma once

#include <string>
#include <vector>

namespace scenehost {
namespace automation {

struct SplitResult {
    bool ok = true;
    std::vector<std::string> words;  // empty for a blank or comment-only line
    std::string error;               // why the line is malformed, when !ok
};

SplitResult SplitScriptLine(const std::string& line);

// The lines of a text ("\n" or "\r\n" endings, a UTF-8 byte-order mark dropped), bytes
// that are not UTF-8 read as U+FFFD as the scene files' are.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace automation
}  // namespace scenehost
