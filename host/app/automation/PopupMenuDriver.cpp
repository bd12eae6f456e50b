// Keyboard navigation of pop-up menus. The menu loop reads keys from the thread's queue
// whatever window they are posted to; posting them keeps the input in this thread.
#include "PopupMenuDriver.h"

namespace scenehost {
namespace automation {

PopupMenuDriver::PopupMenuDriver(HWND menuWindow, HMENU menu, std::vector<int> path)
    : window_(menuWindow), levels_{menu}, path_(std::move(path)) {
    // Down wraps around, so every level can be crossed within twice its length.
    int items = 0;
    HMENU level = menu;
    for (int position : path_) {
        items += GetMenuItemCount(level);
        level = GetSubMenu(level, position);
    }
    stepLimit_ = 2 * items + 4 * static_cast<int>(path_.size()) + 4;
}

int PopupMenuDriver::HighlightedPosition(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            return i;
    }
    return -1;
}

void PopupMenuDriver::PostKey(WPARAM key) const {
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageA(window_, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
}

PopupMenuDriver::Progress PopupMenuDriver::Step() {
    // A menu still up long after its item was chosen did not take the choice.
    if (++steps_ > stepLimit_)
        return Progress::Failed;
    if (chosen_)
        return Progress::Chosen;
    const size_t level = levels_.size() - 1;
    HMENU menu = levels_[level];
    const int wanted = path_[level];
    if (HighlightedPosition(menu) != wanted) {
        PostKey(VK_DOWN);
        return Progress::Working;
    }
    if (level + 1 == path_.size()) {
        // The menu chooses on the character Return makes, which a held Ctrl turns into a
        // line feed: the character itself is posted.
        PostMessageA(window_, WM_CHAR, '\r', static_cast<LPARAM>(1 | (MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC) << 16)));
        chosen_ = true;
        return Progress::Chosen;
    }
    PostKey(VK_RIGHT);
    levels_.push_back(GetSubMenu(menu, wanted));
    return Progress::Working;
}

}  // namespace automation
}  // namespace scenehost
