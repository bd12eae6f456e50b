/*
 * Lists the host's named selection sets in a combo box and in a menu, asking the host for the
 * names on each call and keeping none. Both fillers first remove what an earlier call added, then
 * add the current names, skipping a null one. The box also gets an entry for all sets and keeps
 * its selection by text, as positions may have shifted.
 */
#include "shell/NamedSelections.h"

#include "resources/QuilloIds.h"

#include <string>

namespace quillo {
namespace {

constexpr const char* ALL_SETS_ENTRY = "_All_";

// The text of the box's current entry; empty when none is current.
std::string CurrentEntryText(HWND box) {
    const LRESULT current = SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (current == CB_ERR) return std::string();
    const LRESULT length = SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(current), 0);
    if (length == CB_ERR || length <= 0) return std::string();
    // Sized for the entry, however long a set's name is.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&text[0]));
    // Cuts off the place kept for the terminator, or everything when the copy failed.
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

}  // namespace

void FillNamedSelections(HWND box, Interface* host) {
    if (!box) return;
    // Read before the reset, which drops the entries and the selection with them.
    const std::string current = CurrentEntryText(box);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ALL_SETS_ENTRY));
    if (host) {
        const int count = host->NamedSelectionSetCount();
        for (int i = 0; i < count; ++i)
            if (const char* name = host->NamedSelectionSetName(i))
                SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // Searching from entry 0 looks at the sets first and at "_All_" last.
    const LRESULT found =
        current.empty() ? CB_ERR : SendMessageA(box, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(current.c_str()));
    // When nothing was found this passes CB_ERR, which is -1 and leaves the box without a
    // selection.
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void ListNamedSelectionItems(HMENU named, int baseCount, Interface* host) {
    if (!named || !host) return;
    while (GetMenuItemCount(named) > baseCount) DeleteMenu(named, static_cast<UINT>(baseCount), MF_BYPOSITION);
    const int count = host->NamedSelectionSetCount();
    // The id follows the set's index, so a skipped name leaves a gap in the ids. Sets beyond the
    // id range are not listed.
    for (int i = 0; i < count && IDM_NAMED_SET_ITEM_FIRST + i < IDM_NAMED_SET_ITEM_LIMIT; ++i) {
        const char* name = host->NamedSelectionSetName(i);
        if (name) AppendMenuA(named, MF_STRING, static_cast<UINT_PTR>(IDM_NAMED_SET_ITEM_FIRST + i), name);
    }
}

}  // namespace quillo
