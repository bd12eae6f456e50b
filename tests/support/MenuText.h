// A menu as one line for the tests' expectations: items by their text, "-" for a
// separator, a sub-menu as "Text[item|item]".
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

inline std::string MenuText(HMENU menu) {
    std::string text;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (i) text += "|";
        char label[64] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = label;
        info.cch = sizeof label;
        GetMenuItemInfoA(menu, i, TRUE, &info);
        text += (info.fType & MFT_SEPARATOR) ? "-" : label;
        if (info.hSubMenu) text += "[" + MenuText(info.hSubMenu) + "]";
    }
    return text;
}

}  // namespace testsupport
