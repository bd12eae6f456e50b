// Argument parsing shared by the command groups: numbers, colours, points and words.
#include "ScriptArgs.h"

#include "ScriptError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace scenehost {
namespace automation {

// Turns the words of a script line into numbers, colours and points, and joins words back into one
// string. A parser takes a word only when the whole of it fits, and otherwise throws ScriptError
// quoting it; ParsePoint leaves both its checks to ParseInteger.
int ParseInteger(const std::string& word, const char* what) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw ScriptError(std::string("expected a whole number for ") + what + ", not '" + word + "'");
    return static_cast<int>(value);
}

COLORREF ParseColour(const std::string& word) {
    if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ScriptError("expected a colour RRGGBB, not '" + word + "'");
    const unsigned long rgb = std::strtoul(word.c_str(), nullptr, 16);
    // The word 1A2B3C gives red 0x1A, green 0x2B and blue 0x3C, which RGB packs in reverse as
    // 0x003C2B1A.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

POINT ParsePoint(const std::string& x, const std::string& y) {
    return POINT{ParseInteger(x, "X"), ParseInteger(y, "Y")};
}

std::string JoinWords(const std::vector<std::string>& words, size_t first) {
    std::string joined;
    for (size_t i = first; i < words.size(); ++i)
        joined += (i > first ? " " : "") + words[i];
    return joined;
}

}  // namespace automation
}  // namespace scenehost
