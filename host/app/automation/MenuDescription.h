// Menus as the dumps report them, and finding a menu item by its text.
#pragma once

#include <windows.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

// An array of {text, id, checked, grayed, separator, items}, items being the sub-menu's
// array or null. A sub-menu item's id is -1.
nlohmann::ordered_json DescribeMenu(HMENU menu);

// A menu item's text as the user reads it: '&' markers dropped ("&&" stays one '&') and
// any accelerator text after a tab cut off.
std::string VisibleMenuText(const std::string& text);

// Positions from the menu down to the item whose text matches (exactly, or as the user
// reads it): the item itself when it is on this level, else the first match in a
// sub-menu, depth first. Empty when there is none.
std::vector<int> FindMenuItemPath(HMENU menu, const std::string& text);

// The item's text, state and sub-menu.
struct MenuItemFacts {
    std::string text;
    UINT id = 0;
    UINT state = 0;
    UINT type = 0;
    HMENU subMenu = nullptr;
};
MenuItemFacts ReadMenuItem(HMENU menu, int position);

}  // namespace automation
}  // namespace scenehost
