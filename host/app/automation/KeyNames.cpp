// Key name tables.
#include "KeyNames.h"

#include <windows.h>
#include <cctype>
#include <strings.h>
#include <vector>

namespace scenehost {
namespace automation {

namespace {

// Turns the key names a script writes into virtual-key codes, by two separate routes.
// HeldKeyFromName compares exactly and knows just the entries of kHeldKeys. ParseKeyChord cuts its
// text with SplitOnPlus, reads the parts before the last as modifiers and hands the last to
// KeyFromName, which tries a letter or digit, then a function key, then kNamedKeys. A name that
// fits nowhere comes back as nullopt, not as key 0.
struct NamedKey {
    const char* name;
    unsigned key;
};

const NamedKey kHeldKeys[] = {
    {"ctrl", VK_CONTROL}, {"alt", VK_MENU}, {"shift", VK_SHIFT}, {"space", VK_SPACE},
};

const NamedKey kNamedKeys[] = {
    {"Space", VK_SPACE},     {"Return", VK_RETURN},  {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},      {"Tab", VK_TAB},        {"Delete", VK_DELETE},  {"Del", VK_DELETE},
    {"Insert", VK_INSERT},   {"Home", VK_HOME},      {"End", VK_END},        {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},   {"Left", VK_LEFT},      {"Right", VK_RIGHT},    {"Up", VK_UP},
    {"Down", VK_DOWN},       {"Backspace", VK_BACK}, {"Plus", VK_OEM_PLUS},  {"Minus", VK_OEM_MINUS},
};

std::optional<unsigned> LookUp(const NamedKey* table, size_t count, const std::string& name) {
    for (size_t i = 0; i < count; ++i) {
        if (strcasecmp(table[i].name, name.c_str()) == 0)
            return table[i].key;
    }
    return std::nullopt;
}

std::optional<unsigned> KeyFromName(const std::string& name) {
    // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" gives
    // 0x41. A lone "F" ends here as the letter.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(name[0])));
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string digits = name.substr(1);
        // With one or two digits stoi can neither throw nor overflow. "F12" gives VK_F1 + 11,
        // while "F25" drops through to the table and finds nothing.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 24)
                return static_cast<unsigned>(VK_F1 + n - 1);
        }
    }
    return LookUp(kNamedKeys, sizeof kNamedKeys / sizeof kNamedKeys[0], name);
}

// Returns at least one part, which ParseKeyChord needs for parts.back(). Empty parts are kept:
// "+A" gives "" and "A", and the empty modifier is then refused. "ctrl+" stays whole and is
// refused as a key.
std::vector<std::string> SplitOnPlus(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        // A trailing "+" after a '+' separator is the key itself ("ctrl++" is Ctrl and Plus).
        const size_t plus = text.find('+', start);
        if (plus == std::string::npos || plus + 1 == text.size()) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, plus - start));
        start = plus + 1;
    }
}

}  // namespace

std::optional<unsigned> HeldKeyFromName(const std::string& name) {
    for (const NamedKey& held : kHeldKeys) {
        if (name == held.name)
            return held.key;
    }
    return std::nullopt;
}

std::optional<KeyChord> ParseKeyChord(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const std::vector<std::string> parts = SplitOnPlus(text);
    KeyChord chord;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& modifier = parts[i];
        if (strcasecmp(modifier.c_str(), "ctrl") == 0)
            chord.ctrl = true;
        else if (strcasecmp(modifier.c_str(), "alt") == 0)
            chord.alt = true;
        else if (strcasecmp(modifier.c_str(), "shift") == 0)
            chord.shift = true;
        else
            return std::nullopt;
    }
    const std::string& last = parts.back();
    // The table knows only the word "Plus", so the bare sign is handled before the lookup.
    const std::optional<unsigned> key = last == "+" ? std::optional<unsigned>(VK_OEM_PLUS) : KeyFromName(last);
    if (!key)
        return std::nullopt;
    chord.key = *key;
    return chord;
}

}  // namespace automation
}  // namespace scenehost
