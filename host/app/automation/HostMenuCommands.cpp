// host-menu MENU > ITEM: an item of the host's own menu bar, picked by its text as a user
// opens the menu and clicks the item. Each menu is told that it opens, so the host brings
// its items up to date first (the undo entries' labels, the named sets, what is greyed);
// the command then runs to its end, modal boxes included, before the line is done.
#include "Commands.h"

#include "MenuDescription.h"
#include "ScriptArgs.h"
#include "ScriptError.h"
#include "ScriptedApplication.h"
#include "Session.h"

#include <cctype>

namespace scenehost {
namespace automation {

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "Edit > Select All" as {"Edit", "Select All"}.
std::vector<std::string> MenuPath(const Words& args) {
    const std::string joined = JoinWords(args);
    std::vector<std::string> path;
    for (size_t start = 0;;) {
        const size_t end = joined.find('>', start);
        path.push_back(Trimmed(joined.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const std::string& step : path)
        if (step.empty()) throw ScriptError("usage: host-menu MENU > ITEM (for example: host-menu Edit > Select All)");
    return path;
}

// An item's text as the words name it: no '&', no key after a tab, no "..." of a dialog.
std::string NameOfItem(const std::string& text) {
    std::string name = VisibleMenuText(text);
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "...") == 0) name.resize(name.size() - 3);
    return name;
}

bool SameWords(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string ItemList(HMENU menu) {
    std::string list;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const MenuItemFacts item = ReadMenuItem(menu, i);
        if (item.type & MFT_SEPARATOR) continue;
        list += (list.empty() ? "" : ", ") + VisibleMenuText(item.text);
    }
    return list;
}

// The item named (its whole name, or its first words when the host adds to them, as to
// "Undo QV Hide"); throws naming the items there are.
int FindItem(HMENU menu, const std::string& wanted, const std::string& where) {
    const std::string name = NameOfItem(wanted);
    int exact = -1, byFirstWords = -1, firstWordMatches = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const MenuItemFacts item = ReadMenuItem(menu, i);
        if (item.type & MFT_SEPARATOR) continue;
        const std::string itemName = NameOfItem(item.text);
        if (SameWords(itemName, name)) {
            exact = i;
            break;
        }
        if (itemName.size() > name.size() && itemName[name.size()] == ' ' &&
            SameWords(itemName.substr(0, name.size()), name)) {
            byFirstWords = i;
            ++firstWordMatches;
        }
    }
    if (exact >= 0) return exact;
    if (firstWordMatches == 1) return byFirstWords;
    throw ScriptError(where + " has " + (firstWordMatches > 1 ? "more than one item" : "no item") + " '" + wanted +
                      "' (its items: " + ItemList(menu) + ")");
}

void HostMenu(Session& session, const Words& args) {
    const std::vector<std::string> path = MenuPath(args);
    HWND main = session.App().MainWindowHandle();
    HMENU menu = main ? GetMenu(main) : nullptr;
    if (!menu) throw ScriptError("the host has no main window with a menu bar");
    if (path.size() < 2)
        throw ScriptError("name an item of the menu: host-menu " + path[0] + " > ITEM");
    SendMessageA(main, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    std::string shown;
    for (size_t level = 0; level < path.size(); ++level) {
        const std::string where = level == 0 ? "the host's menu bar" : "the host's menu " + shown;
        const int position = FindItem(menu, path[level], where);
        const MenuItemFacts item = ReadMenuItem(menu, position);
        shown += (level == 0 ? "" : " > ") + NameOfItem(item.text);
        if (item.state & MFS_GRAYED) throw ScriptError("the host's menu item " + shown + " is greyed");
        const bool last = level + 1 == path.size();
        if (last && item.subMenu)
            throw ScriptError(shown + " is a menu; name one of its items (" + ItemList(item.subMenu) + ")");
        if (last) {
            SendMessageA(main, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
            return;
        }
        if (!item.subMenu) throw ScriptError(shown + " is a command, not a menu");
        SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.subMenu), MAKELPARAM(position, FALSE));
        menu = item.subMenu;
    }
}

}  // namespace

std::vector<Command> HostMenuCommands() {
    return {{"host-menu", "host-menu MENU > ITEM",
             "run an item of the host's menu bar by its text (host-menu Edit > Select All)", 1, kAnyCount, HostMenu}};
}

}  // namespace automation
}  // namespace scenehost
