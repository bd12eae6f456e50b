/*
 * Turns filter commands into bits of the client's mask, adds boxes to the selection by the class
 * of their evaluated objects, and refills the toolbar's list of named selection sets. The mask and
 * the pressed state of the buttons both go through FilterBit, so they use the same bits. Selecting
 * by type relies on DiagramSelection for the table and for the request to the host.
 */
#include "selection/DisplayFilter.h"

#include "selection/DiagramSelection.h"

#include "resources/QuilloIds.h"

#include <string>

namespace quillo {
namespace {

constexpr unsigned int ALL_CATEGORIES = 0xFFFF;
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
    // Drops the place reserved for the terminator, or the whole text when the read failed.
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

}  // namespace

// IDM_FILTER_GEOMETRY gives 1 and IDM_FILTER_SPACE_WARPS, five numbers on, gives 32. A command
// outside the range other than IDM_FILTER_ALL gives 0, which leaves the mask unchanged in
// SetFilter.
unsigned int FilterBit(int command) {
    if (command >= IDM_FILTER_GEOMETRY && command <= IDM_FILTER_SPACE_WARPS)
        return 1u << (command - IDM_FILTER_GEOMETRY);
    return command == IDM_FILTER_ALL ? ALL_CATEGORIES : 0;
}

ICustToolbar* DisplayFilter::Toolbar() const { return client_.View() ? client_.View()->Toolbar() : nullptr; }

void DisplayFilter::SetFilter(int command, bool on, bool refresh, bool repaint) {
    const unsigned int bit = FilterBit(command);
    client_.filterMask = on ? client_.filterMask | bit : client_.filterMask & ~bit;
    if (refresh) {
        // The whole row is set from the mask, since IDM_FILTER_ALL changes the bits of several
        // buttons at once.
        for (int id = IDM_FILTER_GEOMETRY; id <= IDM_FILTER_SPACE_WARPS; ++id)
            if (ButtonInterface button = ToolbarButton(Toolbar(), id))
                button->SetPressed((client_.filterMask & FilterBit(id)) != 0 ? 1 : 0);
    }
    if (repaint) client_.InvalidateClient(nullptr, false);
}

void DisplayFilter::SelectByType(SClass_ID superClass, int flag) {
    RepaintBatch batch(client_);
    DiagramSelection selection(client_);
    Interface* host = client_.Host() ? client_.Host() : GetCOREInterface();
    const TimeValue t = host ? host->GetCurrentTime() : 0;
    const NodeList& all = client_.AllNodes();
    // Entry 0 is left out, as in SelectAll. Boxes selected before stay selected, and
    // AddToSelection passes over those of hidden categories.
    for (int i = all.Count() - 1; i >= 1; --i) {
        NodeWindow* w = all[i];
        if (!w->node) continue;
        const ObjectState state = w->node->EvalWorldState(t, 1);
        if (state.obj && state.obj->SuperClassID() == superClass) selection.AddToSelection(w, false);
    }
    // The boxes were added without push, so the host gets one request for the whole table, earlier
    // entries included.
    if (client_.autoSync) selection.PushSelection(client_.Selection(), flag);
}

void DisplayFilter::FillNamedSelections() {
    ICustToolbar* toolbar = Toolbar();
    HWND box = toolbar ? toolbar->GetItemWindow(IDM_NAMED_SELECTIONS) : nullptr;
    if (!box) return;
    // Read before the reset empties the list, and kept as text because an entry's index can shift
    // when sets come or go.
    const std::string current = CurrentEntryText(box);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ALL_SETS_ENTRY));
    if (Interface* host = client_.Host()) {
        const int count = host->NamedSelectionSetCount();
        for (int i = 0; i < count; ++i)
            if (const char* name = host->NamedSelectionSetName(i))
                SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // Searching from entry 0 looks at the sets first and at "_All_" last.
    const LRESULT found =
        current.empty() ? CB_ERR : SendMessageA(box, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(current.c_str()));
    // CB_ERR, from an empty text or a set that is gone, leaves no entry current.
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

}  // namespace quillo
