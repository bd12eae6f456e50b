// Walking menus for dumps and for answering pop-up menus. Menus are a few levels deep at
// most, so the walks recurse.
#include "MenuDescription.h"

namespace scenehost {
namespace automation {

// When either query fails, the facts stay at their defaults: empty text, id 0, no sub-menu.
MenuItemFacts ReadMenuItem(HMENU menu, int position) {
    MenuItemFacts facts;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    // The text's length first: an item may be a named set's name, of any length and script.
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
        return facts;
    // With no buffer given, the first call returns the length without the terminator: "Copy" gives
    // 4, so 5 bytes are made. cch must then name the buffer's size for the second call, and the
    // resize below drops the terminator again.
    std::string text(static_cast<size_t>(info.cch) + 1, '\0');
    info.dwTypeData = &text[0];
    info.cch = static_cast<UINT>(text.size());
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
        return facts;
    text.resize(std::char_traits<char>::length(text.c_str()));
    facts.text = (info.fType & MFT_SEPARATOR) ? "" : text;
    facts.id = info.wID;
    facts.state = info.fState;
    facts.type = info.fType;
    facts.subMenu = info.hSubMenu;
    return facts;
}

// "Select &All\tCtrl+A" becomes "Select All" and "Cut && Paste" becomes "Cut & Paste"; a lone '&'
// at the end is dropped.
std::string VisibleMenuText(const std::string& text) {
    std::string visible;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                visible += text[++i];
            continue;
        }
        visible += text[i];
    }
    return visible;
}

nlohmann::ordered_json DescribeMenu(HMENU menu) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const MenuItemFacts facts = ReadMenuItem(menu, i);
        const bool separator = (facts.type & MFT_SEPARATOR) != 0;
        // Separators keep their place, so an entry's index in the array is the item's position in
        // the menu.
        items.push_back({
            {"text", facts.text},
            {"id", facts.subMenu ? -1 : static_cast<int>(facts.id)},
            {"checked", (facts.state & MFS_CHECKED) != 0},
            {"grayed", (facts.state & MFS_GRAYED) != 0},
            {"separator", separator},
            {"items", facts.subMenu ? DescribeMenu(facts.subMenu) : nlohmann::ordered_json(nullptr)},
        });
    }
    return items;
}

namespace {

// Empty text never matches, so separators cannot be picked, even by an empty name.
bool TextMatches(const std::string& itemText, const std::string& wanted) {
    return !itemText.empty() && (itemText == wanted || VisibleMenuText(itemText) == wanted);
}

}  // namespace

// The whole level is checked before any sub-menu is entered. Each return from a sub-menu puts its
// own position in front: the first item of the third entry's sub-menu comes back as {2, 0}.
std::vector<int> FindMenuItemPath(HMENU menu, const std::string& text) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (TextMatches(ReadMenuItem(menu, i).text, text))
            return {i};
    }
    for (int i = 0; i < count; ++i) {
        const MenuItemFacts facts = ReadMenuItem(menu, i);
        if (!facts.subMenu)
            continue;
        std::vector<int> below = FindMenuItemPath(facts.subMenu, text);
        if (!below.empty()) {
            below.insert(below.begin(), i);
            return below;
        }
    }
    return {};
}

}  // namespace automation
}  // namespace scenehost
