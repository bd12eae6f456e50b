// Line and word splitting of scripts.
#include "ScriptParser.h"

#include "hostutil/Utf8.h"

namespace scenehost {
namespace automation {

namespace {

// Cuts a script's text into lines and a line into words. SplitLines cleans each line of its ending
// and repairs its UTF-8; SplitScriptLine then walks the characters once, with one flag for an open
// word and one for open quotes. A malformed line comes back as a result with ok false, not as an
// exception.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

SplitResult SplitScriptLine(const std::string& line) {
    SplitResult result;
    std::string word;
    bool inWord = false;    // a word has started (a quoted empty word counts)
    bool inQuotes = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                word += c;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"') {
            inQuotes = true;
            // The closing quote does not end the word, so a"b c"d is the single word ab cd.
            inWord = true;
        } else if (IsBlank(c)) {
            if (inWord) {
                result.words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inQuotes) {
        result.ok = false;
        result.words.clear();
        result.error = "unterminated double quote";
        return result;
    }
    if (inWord)
        result.words.push_back(word);
    return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The <= also takes the empty rest after a final newline. That one entry is dropped below, so
    // "a\n" gives one line and "a\n\n" two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(hostutil::RepairUtf8(line));
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace automation
}  // namespace scenehost
