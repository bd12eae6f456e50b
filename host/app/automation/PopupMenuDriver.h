// Chooses an item of an open pop-up menu from the keyboard, one key per timer tick inside
// the menu's own modal loop: Down until the wanted item is highlighted, Right to open a
// sub-menu on the way, Return's character on the item (whatever modifiers the script holds).
#pragma once

#include <windows.h>
#include <vector>

namespace scenehost {
namespace automation {

class PopupMenuDriver {
public:
    enum class Progress { Working, Chosen, Failed };

    // path: item positions from menu down to the wanted item.
    PopupMenuDriver(HWND menuWindow, HMENU menu, std::vector<int> path);

    HWND Window() const { return window_; }
    Progress Step();

private:
    void PostKey(WPARAM key) const;
    static int HighlightedPosition(HMENU menu);

    HWND window_;
    std::vector<HMENU> levels_;  // the menu of every level opened so far
    std::vector<int> path_;
    int steps_ = 0;
    int stepLimit_;
    bool chosen_ = false;
};

}  // namespace automation
}  // namespace scenehost
