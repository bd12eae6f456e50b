// The context menu of a right click in the client window, built afresh for each click.
// Over a box (the client's contextNode) it offers the node commands that the selected
// boxes allow, or the clicked box alone when nothing is selected; over empty space the
// tools Move, Pan and Zoom. The chosen command goes to the toolbar dialog, the view's one
// command dispatcher, while contextNode still names the clicked box.
#pragma once

#include "base/Handles.h"
#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

// Which node commands a menu offers: entries are only ever switched on, so with several
// boxes the flags are the union of what each box allows.
enum MenuEntry : int {
    ENTRY_SELECT,
    ENTRY_SELECT_CHILDREN,
    ENTRY_SELECT_ALL,
    ENTRY_HIDE,
    ENTRY_UNHIDE,
    ENTRY_FREEZE,
    ENTRY_UNFREEZE,
    ENTRY_UNLINK,
    ENTRY_GROUP,
    ENTRY_UNGROUP,
    ENTRY_OPEN,
    ENTRY_CLOSE,
    ENTRY_EXPLODE,
    ENTRY_DETACH,
    ENTRY_COLLAPSE,
    ENTRY_EXPAND,
    MENU_ENTRY_COUNT
};

struct MenuFlags {
    // Select, Select All and Group are always offered.
    MenuFlags();
    bool on[MENU_ENTRY_COUNT];
};

// Switches on the entries that w allows.
void CollectMenuFlags(const NodeWindow& w, MenuFlags& flags);

// A built menu with the item pictures it shows; the menu is destroyed before them.
struct BuiltContextMenu {
    std::vector<Bitmap> pictures;
    Menu menu;
};

class ContextMenu {
public:
    explicit ContextMenu(QuilloClient& client) : client_(client) {}

    // The menu for the client's contextNode and selection, with its pictures attached.
    BuiltContextMenu Build() const;
    // Shows the menu at the screen point (x, y) and runs the chosen command before it
    // returns. Nothing without a client window.
    void ShowContextMenu(int x, int y);

private:
    void AppendNodeItems(HMENU menu) const;

    QuilloClient& client_;
};

}  // namespace quillo
