// Word splitting of script lines.
#include "ScriptParser.h"

namespace scenehost {
namespace automation {

namespace {

// Splits a line in a single pass, carrying the word being built and two flags. Inside quotes
// blanks and # are plain text; outside, a blank ends the word and a # ends the scan.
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
        // Quotes need not stand at a word's edge: a"b c"d gives the single word ab cd.
        if (c == '"') {
            inQuotes = true;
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
    // The words are dropped so that a malformed line never yields a partial command.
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

}  // namespace automation
}  // namespace scenehost
