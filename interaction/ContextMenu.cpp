/*
 * Builds a pop-up menu suited to the clicked place and the selection, shows it and passes the
 * chosen command on. ShowContextMenu calls Build, which makes a short menu when contextNode is
 * null; otherwise it gathers MenuFlags from the boxes concerned and appends the table items whose
 * flag is on. The choice goes as WM_COMMAND to the view's toolbar dialog, so no command is carried
 * out here. Menu and pictures travel together in a BuiltContextMenu, which must stay alive while
 * the menu is shown.
 */
#include "interaction/ContextMenu.h"

#include "base/ModalLoop.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"

namespace quillo {
namespace {

struct Item {
    int command;
    const char* text;
    MenuEntry entry;
};

// The node items in the menu's groups, each group followed by a separator when any of its
// items is offered.
const Item SELECT_ITEMS[] = {
    {IDM_CONTEXT_SELECT, "Select", ENTRY_SELECT},
    {IDM_SELECT_CHILDREN, "Select Children", ENTRY_SELECT_CHILDREN},
    {IDM_SELECT_ALL, "Select All", ENTRY_SELECT_ALL},
};
const Item TREE_ITEMS[] = {
    {IDM_CONTEXT_UNLINK, "Unlink", ENTRY_UNLINK},
    {IDM_COLLAPSE, "Collapse", ENTRY_COLLAPSE},
    {IDM_EXPAND, "Expand", ENTRY_EXPAND},
};
const Item STATE_ITEMS[] = {
    {IDM_HIDE, "Hide", ENTRY_HIDE},
    {IDM_UNHIDE, "Unhide", ENTRY_UNHIDE},
    {IDM_FREEZE, "Freeze", ENTRY_FREEZE},
    {IDM_UNFREEZE, "Unfreeze", ENTRY_UNFREEZE},
};
// The "Group" sub-menu, shown when any of its first five is offered.
const Item GROUP_ITEMS[] = {
    {IDM_GROUP, "Group", ENTRY_GROUP},       {IDM_UNGROUP, "UnGroup", ENTRY_UNGROUP},
    {IDM_OPEN_GROUP, "Open", ENTRY_OPEN},    {IDM_CLOSE_GROUP, "Close", ENTRY_CLOSE},
    {IDM_EXPLODE, "Explode", ENTRY_EXPLODE}, {IDM_DETACH, "Detach", ENTRY_DETACH},
};
// Counts from the start of GROUP_ITEMS, so the order of that table matters. Detach can be left out
// because CollectMenuFlags never sets it without also setting Explode and UnGroup.
constexpr int kGroupSubMenuCondition = 5;

struct Picture {
    int command;
    int bitmap;
};
const Picture PICTURES[] = {
    {IDM_MOVE, IDB_MENU_MOVE},     {IDM_CONTEXT_UNLINK, IDB_MENU_UNLINK}, {IDM_PAN, IDB_MENU_PAN},
    {IDM_ZOOM, IDB_MENU_ZOOM},     {IDM_HIDE, IDB_MENU_HIDE},             {IDM_UNHIDE, IDB_MENU_UNHIDE},
};

// TPM_RETURNCMD makes the tracking call return the chosen id, and TPM_NONOTIFY keeps it from
// notifying the window. The menu is centred horizontally on x.
constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_CENTERALIGN | TPM_RIGHTBUTTON;

void AppendItem(HMENU menu, int command, const char* text) { AppendMenuA(menu, MF_STRING, command, text); }
void AppendSeparator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

// The group's offered items; true when there was any.
template <size_t N>
bool AppendOffered(HMENU menu, const Item (&items)[N], const MenuFlags& flags) {
    bool any = false;
    for (const Item& item : items) {
        if (!flags.on[item.entry]) continue;
        AppendItem(menu, item.command, item.text);
        any = true;
    }
    return any;
}

template <size_t N>
void AppendGroup(HMENU menu, const Item (&items)[N], const MenuFlags& flags) {
    // An empty group adds no separator, so two never stand together. A childless, expanded box
    // under the root offers no tree items, for example, and its state items follow the select
    // group's separator directly.
    if (AppendOffered(menu, items, flags)) AppendSeparator(menu);
}

bool GroupSubMenuOffered(const MenuFlags& flags) {
    for (int i = 0; i < kGroupSubMenuCondition; ++i)
        if (flags.on[GROUP_ITEMS[i].entry]) return true;
    return false;
}

}  // namespace

// These three entries start on whatever the boxes are like; the others wait for CollectMenuFlags
// to find a reason for them.
MenuFlags::MenuFlags() {
    for (bool& entry : on) entry = false;
    on[ENTRY_SELECT] = on[ENTRY_SELECT_ALL] = on[ENTRY_GROUP] = true;
}

// Only turns entries on, so calls for several boxes add up: one hidden and one visible box
// together offer both Hide and Unhide.
void CollectMenuFlags(const NodeWindow& w, MenuFlags& flags) {
    if (w.parent && w.parent->node && !w.parent->node->IsRootNode()) flags.on[ENTRY_UNLINK] = true;
    if (w.collapsed) flags.on[ENTRY_EXPAND] = true;
    if (w.children.Count() > 0) {
        flags.on[ENTRY_SELECT_CHILDREN] = true;
        if (!w.collapsed) flags.on[ENTRY_COLLAPSE] = true;
    }
    SceneNode* node = w.node;
    // The tests above need only the box; those below ask the scene node.
    if (!node) return;
    flags.on[node->IsHidden(0, 0) ? ENTRY_UNHIDE : ENTRY_HIDE] = true;
    flags.on[node->IsFrozen() ? ENTRY_UNFREEZE : ENTRY_FREEZE] = true;
    if (node->IsOpenGroupHead() || node->IsOpenGroupMember()) flags.on[ENTRY_CLOSE] = true;
    const bool member = node->IsGroupMember() != 0;
    if (member) flags.on[ENTRY_DETACH] = true;
    if (member || node->IsGroupHead()) flags.on[ENTRY_EXPLODE] = flags.on[ENTRY_UNGROUP] = true;
}

void ContextMenu::AppendNodeItems(HMENU menu) const {
    // The selection's boxes whenever there are any, even when the clicked box is not one.
    MenuFlags flags;
    const NodeList& selection = client_.Selection();
    if (selection.Empty()) {
        // Relies on contextNode being non-null, which Build checks before calling.
        CollectMenuFlags(*client_.contextNode, flags);
    } else {
        for (int i = 0; i < selection.Count(); ++i) CollectMenuFlags(*selection[i], flags);
    }
    AppendItem(menu, IDM_MOVE, "Move");
    AppendSeparator(menu);
    AppendGroup(menu, SELECT_ITEMS, flags);
    AppendGroup(menu, TREE_ITEMS, flags);
    AppendGroup(menu, STATE_ITEMS, flags);
    if (GroupSubMenuOffered(flags)) {
        Menu group = MakePopupMenu();
        AppendOffered(group.get(), GROUP_ITEMS, flags);
        // Once attached, the sub-menu is destroyed along with its parent menu, so group gives up
        // the handle. If attaching fails, group keeps it and cleans up.
        if (AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(group.get()), "Group")) group.release();
        AppendSeparator(menu);
    }
    AppendItem(menu, IDM_PROPERTIES, "Properties...");
}

BuiltContextMenu ContextMenu::Build() const {
    BuiltContextMenu built;
    built.menu = MakePopupMenu();
    HMENU menu = built.menu.get();
    if (!menu) return built;
    if (client_.contextNode) {
        AppendNodeItems(menu);
    } else {
        AppendItem(menu, IDM_MOVE, "Move");
        AppendItem(menu, IDM_PAN, "Pan");
        AppendItem(menu, IDM_ZOOM, "Zoom");
    }
    // Items this menu does not hold are not found; they simply get no picture.
    for (const Picture& p : PICTURES) {
        Bitmap picture = LoadBitmapResource(ModuleInstance(), p.bitmap);
        SetMenuItemBitmaps(menu, p.command, MF_BYCOMMAND, picture.get(), picture.get());
        // The menu only refers to a bitmap and does not own it, so each picture is stored beside
        // the menu instead of ending with this loop pass.
        built.pictures.push_back(std::move(picture));
    }
    return built;
}

void ContextMenu::ShowContextMenu(int x, int y) {
    HWND window = client_.ClientWindow();
    if (!window) return;
    const BuiltContextMenu built = Build();
    if (!built.menu) return;
    // The panel's "Close" under the menu, or under a box the command opens, waits until
    // the command has returned.
    ModalLoop loop;
    // Blocks until the menu closes. The result is 0 when nothing was chosen, and that value is
    // sent on like any other.
    const int command = TrackPopupMenuEx(built.menu.get(), kTrackFlags, x, y, window, nullptr);
    HWND dispatcher = client_.View() ? client_.View()->ToolbarDialog() : nullptr;
    // SendMessageA returns only after the command has been handled, which keeps loop in force
    // throughout. A zero high word and zero lParam mark the command as coming from a menu.
    if (dispatcher) SendMessageA(dispatcher, WM_COMMAND, static_cast<WPARAM>(LOWORD(command)), 0);
}

}  // namespace quillo
