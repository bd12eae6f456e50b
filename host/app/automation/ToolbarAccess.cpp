// Toolbar inspection for commands and dumps.
#include "ToolbarAccess.h"

#include <algorithm>
#include <vector>

namespace scenehost {
namespace automation {

namespace {

// Walks the toolbar's items by index and considers check and push buttons only. One walk stops at
// the first button with a given id, the other gathers the state of all buttons for a dump.
bool IsButton(const hostcore::ToolbarItemInfo& item) {
    return item.kind == TOOL_CHECK_BUTTON || item.kind == TOOL_PUSH_BUTTON;
}

}  // namespace

std::optional<hostcore::ToolbarItemInfo> FindToolbarButton(HWND toolbar, int id) {
    const int count = hostcore::ToolbarItemCount(toolbar);
    for (int i = 0; i < count; ++i) {
        hostcore::ToolbarItemInfo item;
        // An item that cannot be read is passed over, so one bad index does not end the search.
        if (hostcore::GetToolbarItem(toolbar, i, &item) && IsButton(item) && item.id == id)
            return item;
    }
    return std::nullopt;
}

nlohmann::ordered_json DescribeToolbar(HWND toolbar) {
    std::vector<int> pressed;
    nlohmann::ordered_json flyoff = nlohmann::ordered_json::object();
    const int count = hostcore::ToolbarItemCount(toolbar);
    for (int i = 0; i < count; ++i) {
        hostcore::ToolbarItemInfo item;
        if (!hostcore::GetToolbarItem(toolbar, i, &item) || !IsButton(item))
            continue;
        if (item.pressed)
            pressed.push_back(item.id);
        // JSON member names are strings, hence the converted id; buttons without a flyoff get no
        // entry.
        if (item.flyOffCount > 0)
            flyoff[std::to_string(item.id)] = item.currentFlyOff;
    }
    // Sorting makes the dump independent of the order of the buttons on the toolbar.
    std::sort(pressed.begin(), pressed.end());
    return {{"pressed", pressed}, {"flyoff", flyoff}};
}

}  // namespace automation
}  // namespace scenehost
