// The script's line and word splitting and argument parsing on any bytes: no sanitizer
// report, no line holding a line break, and the words of a line read back the same once
// each is put in double quotes.
#include "ScriptArgs.h"
#include "ScriptError.h"
#include "ScriptParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace scenehost::automation;

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
    std::abort();
}

void ParseArguments(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        try {
            ParseInteger(word, "N");
        } catch (const ScriptError&) {
        }
        try {
            ParseColour(word);
        } catch (const ScriptError&) {
        }
    }
    if (words.size() >= 2) {
        try {
            ParsePoint(words[0], words[1]);
        } catch (const ScriptError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : SplitLines(text)) {
        Require(line.find('\n') == std::string::npos, "a line holds a line break");
        const SplitResult split = SplitScriptLine(line);
        if (!split.ok) {
            Require(split.words.empty() && !split.error.empty(), "a malformed line has words or no reason");
            continue;
        }
        std::string quoted;
        for (const std::string& word : split.words) {
            Require(word.find('"') == std::string::npos, "a word holds a double quote");
            quoted += (quoted.empty() ? "\"" : " \"") + word + "\"";
        }
        const SplitResult again = SplitScriptLine(quoted);
        Require(again.ok && again.words == split.words, "quoted words read back otherwise");
        ParseArguments(split.words);
        JoinWords(split.words, 1);
    }
    return 0;
}
