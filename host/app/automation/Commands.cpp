// The command table.
#include "Commands.h"

#include <algorithm>
#include <map>

namespace scenehost {
namespace automation {

namespace {

// Edits (an insertion, a deletion, a change or a swap of two neighbours) that make one
// word the other, counted without regard to case.
size_t EditDistance(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

const std::vector<CommandGroup>& CommandGroups() {
    static const std::vector<CommandGroup> groups = {
        {"The scene", SceneCommands()},
        {"The utility panel", UtilityCommands()},
        {"The view's windows (mouse coordinates are the diagram's client coordinates)", DiagramCommands()},
        {"The host's menu bar", HostMenuCommands()},
        {"Output", OutputCommands()},
        {"What the scene shows", DisplayCommands()},
    };
    return groups;
}

const Command* FindCommand(const std::string& name) {
    static const std::map<std::string, const Command*> table = [] {
        std::map<std::string, const Command*> all;
        for (const CommandGroup& group : CommandGroups())
            for (const Command& command : group.commands)
                all.emplace(command.name, &command);
        return all;
    }();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& known) {
    // A word far longer than any name is no slip of one (and would cost its length times
    // every name).
    constexpr size_t kLongestLikelySlip = 40;
    if (name.size() > kLongestLikelySlip) return {};
    // Words of a few letters are near everything: the slips allowed grow with the word.
    const size_t allowed = std::max<size_t>(1, std::min<size_t>(3, name.size() / 3));
    std::vector<std::pair<size_t, std::string>> nearest;
    for (const std::string& candidate : known) {
        // "select" for "sel": the start of a known name counts as near.
        const bool starts = name.size() >= 3 && candidate.compare(0, name.size(), name) == 0;
        const size_t distance = starts ? 1 : EditDistance(name, candidate);
        if (distance <= allowed) nearest.emplace_back(distance, candidate);
    }
    std::sort(nearest.begin(), nearest.end());
    std::vector<std::string> names;
    for (const auto& entry : nearest) {
        if (names.size() == 3 || entry.first > nearest.front().first) break;
        names.push_back(entry.second);
    }
    return names;
}

std::vector<std::string> NearestCommandNames(const std::string& name) {
    std::vector<std::string> known;
    for (const CommandGroup& group : CommandGroups())
        for (const Command& command : group.commands) known.push_back(command.name);
    return NearestNames(name, known);
}

std::string DidYouMean(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "; did you mean '" : i + 1 == names.size() ? " or '" : ", '") + names[i] + "'";
    return names.empty() ? text : text + "?";
}

}  // namespace automation
}  // namespace scenehost
