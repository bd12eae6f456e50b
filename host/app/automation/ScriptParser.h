// Splits one line of an automation script into words: blanks separate words, double
// quotes group blanks into a word ("" is an empty word), an unquoted # starts a comment.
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

}  // namespace automation
}  // namespace scenehost
