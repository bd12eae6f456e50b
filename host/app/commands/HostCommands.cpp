// The host's command table and its menu bar, accelerators and dispatcher.
#include "commands/HostCommands.h"

#include "Application.h"
#include "document/Document.h"
#include "commands/SceneEdits.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "windows/OperationProgress.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

using hostcore::NodeKind;

namespace scenehost {

namespace {

// Titles in bar order. BuildMenuBar matches them against Command::menu by their full text,
// ampersand included, so a command whose menu text is not listed here gets no menu item.
constexpr const char* kMenus[] = {"&File", "&Edit", "&Create", "&Group", "&Selection", "&Display", "&Time"};

// The categories of the Display menu, in the order of their ids.
struct CategoryItem {
    NodeKind kind;
    const char* label;
};
// The position in this table fixes the id: Geometry is IDM_DISPLAY_HIDE_FIRST (1901) and Other is
// 1907. AddDisplayCommands and RefreshCategoryChecks both count up from the first id in step with
// it, so a row that moves also changes its id.
constexpr CategoryItem kCategories[] = {
    {NodeKind::Geometry, "Hide &Geometry"}, {NodeKind::Shape, "Hide &Shapes"},  {NodeKind::Light, "Hide &Lights"},
    {NodeKind::Camera, "Hide &Cameras"},    {NodeKind::Helper, "Hide &Helpers"}, {NodeKind::SpaceWarp, "Hide Space &Warps"},
    {NodeKind::Other, "Hide S&ystems"},
};
// Checks the count, 1907 - 1901 + 1 = 7 rows, but not their order.
static_assert(sizeof kCategories / sizeof kCategories[0] == IDM_DISPLAY_HIDE_LAST - IDM_DISPLAY_HIDE_FIRST + 1,
              "one Display item per category id");
// With FVIRTKEY the key field is a virtual-key code, which for letters equals the capital letter,
// hence 'N' and not 'n' in the table.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;

// The tab makes Windows put the key text in its own column at the right. The text is for show; the
// working key comes from keyFlags and key in BuildAccelerators.
std::string ItemText(const char* label, const char* keyText) {
    std::string text = label;
    if (keyText && *keyText) text += std::string("\t") + keyText;
    return text;
}

}  // namespace

// Fills the command table, whose row order is also the item order within a menu. The handlers keep
// references to the application's Edits() and Doc() objects and to this object, so those must
// exist before the constructor runs and outlive the table, and a HostCommands must stay where it
// was built: a copy's handlers would still act on the first one.
HostCommands::HostCommands(Application& app) : app_(app) {
    SceneEdits& scene = app_.Edits();
    Document& doc = app_.Doc();
    // Makes a handler for one kind. The kind is captured by value, because the parameter is gone
    // by the time the handler runs.
    auto create = [&scene](NodeKind kind) { return [&scene, kind] { scene.Create(kind); }; };
    commands_ = {
        {IDM_FILE_NEW, "&File", "&New", "Ctrl+N", kCtrl, 'N', [this] { app_.NewScene(true); }},
        {IDM_FILE_OPEN, "&File", "&Open...", "Ctrl+O", kCtrl, 'O', [&doc] { doc.OpenInteractive(); }},
        {IDM_FILE_SAVE, "&File", "&Save", "Ctrl+S", kCtrl, 'S', [&doc] { doc.SaveInteractive(); }},
        {IDM_FILE_SAVE_AS, "&File", "Save &As...", "", 0, 0, [&doc] { doc.SaveAsInteractive(); }},
        {IDM_FILE_IMPORT_GLTF, "&File", "&Import...", "", 0, 0, [&doc] { doc.ImportInteractive(); }, true},
        {IDM_FILE_EXIT, "&File", "E&xit", "", 0, 0, [this] { app_.RequestExit(); }, true},

        {IDM_EDIT_UNDO, "&Edit", "&Undo", "Ctrl+Z", kCtrl, 'Z', [&scene] { scene.Undo(); }},
        {IDM_EDIT_REDO, "&Edit", "&Redo", "Ctrl+Y", kCtrl, 'Y', [&scene] { scene.Redo(); }},
        {IDM_EDIT_DELETE, "&Edit", "&Delete", "Del", FVIRTKEY, VK_DELETE, [&scene] { scene.DeleteSelected(); },
         true},
        {IDM_EDIT_RENAME, "&Edit", "Re&name...", "", 0, 0, [&scene] { scene.RenameSelected(); }},
        {IDM_EDIT_SELECT_ALL, "&Edit", "Select &All", "Ctrl+A", kCtrl, 'A', [&scene] { scene.SelectAll(); }, true},
        {IDM_EDIT_SELECT_NONE, "&Edit", "Select N&one", "", 0, 0, [&scene] { scene.SelectNone(); }},
        {IDM_EDIT_HIDE, "&Edit", "&Hide", "", 0, 0, [&scene] { scene.SetHiddenSelected(true); }, true},
        {IDM_EDIT_UNHIDE, "&Edit", "Un&hide", "", 0, 0, [&scene] { scene.SetHiddenSelected(false); }},
        {IDM_EDIT_FREEZE, "&Edit", "&Freeze", "", 0, 0, [&scene] { scene.SetFrozenSelected(true); }},
        {IDM_EDIT_UNFREEZE, "&Edit", "Unfree&ze", "", 0, 0, [&scene] { scene.SetFrozenSelected(false); }},
        {IDM_EDIT_LINK, "&Edit", "&Link to...", "", 0, 0, [&scene] { scene.LinkSelected(); }, true},
        {IDM_EDIT_UNLINK, "&Edit", "Un&link", "", 0, 0, [&scene] { scene.UnlinkSelected(); }},
        {IDM_EDIT_PROPERTIES, "&Edit", "Node &Properties...", "", 0, 0,
         [this] { app_.RunHostCommand(HOST_COMMAND_NODE_PROPERTIES); }, true},

        {IDM_CREATE_GEOMETRY, "&Create", "&Geometry", "", 0, 0, create(NodeKind::Geometry)},
        {IDM_CREATE_SHAPE, "&Create", "&Shape", "", 0, 0, create(NodeKind::Shape)},
        {IDM_CREATE_LIGHT, "&Create", "&Light", "", 0, 0, create(NodeKind::Light)},
        {IDM_CREATE_CAMERA, "&Create", "&Camera", "", 0, 0, create(NodeKind::Camera)},
        {IDM_CREATE_HELPER, "&Create", "&Helper", "", 0, 0, create(NodeKind::Helper)},
        {IDM_CREATE_SPACE_WARP, "&Create", "S&pace Warp", "", 0, 0, create(NodeKind::SpaceWarp)},

        {IDM_GROUP_GROUP, "&Group", "&Group...", "", 0, 0, [&scene] { scene.GroupSelected(); }},
        {IDM_GROUP_UNGROUP, "&Group", "&Ungroup", "", 0, 0, [&scene] { scene.UngroupSelected(); }},
        {IDM_GROUP_OPEN, "&Group", "&Open", "", 0, 0, [&scene] { scene.OpenSelectedGroups(); }},
        {IDM_GROUP_CLOSE, "&Group", "&Close", "", 0, 0, [&scene] { scene.CloseSelectedGroups(); }},
        {IDM_GROUP_EXPLODE, "&Group", "&Explode", "", 0, 0, [&scene] { scene.ExplodeSelected(); }},

        {IDM_SELECTION_CREATE_SET, "&Selection", "&Create Set from Selection...", "", 0, 0,
         [&scene] { scene.CreateNamedSet(); }},
        {IDM_SELECTION_DELETE_SET, "&Selection", "&Delete Set...", "", 0, 0, [&scene] { scene.DeleteNamedSet(); }},
    };
    // Comes after the assignment above, which replaces the whole table. The Edit items added here
    // therefore land below Node Properties.
    AddDisplayCommands();
}

void HostCommands::AddDisplayCommands() {
    DisplayEdits& d = display_;
    // Wraps an action that opens a dialog. The main window handle is read when the command runs,
    // not when the table is built, so the dialog gets the owner that is current then. Commands
    // without a dialog or message are added unwrapped.
    auto owned = [this](std::function<void()> action) {
        return [this, action] {
            display_.SetOwner(app_.MainWindowHandle());
            action();
        };
    };
    commands_.push_back({IDM_EDIT_LOOK_AT, "&Edit", "Look &At...", "", 0, 0, owned([&d] { d.LookAtAsked(); }), true});
    commands_.push_back(
        {IDM_EDIT_MATERIAL_KEY, "&Edit", "Material Colour &Key...", "", 0, 0, owned([&d] { d.KeyMaterialsAsked(); })});
    UINT id = IDM_DISPLAY_HIDE_FIRST;
    for (const CategoryItem& c : kCategories) {
        // The handler holds this copy of the kind, so it does not depend on the loop variable.
        const NodeKind kind = c.kind;
        commands_.push_back({id++, "&Display", c.label, "", 0, 0, [&d, kind] { d.ToggleCategory(kind); }});
    }
    // These keys carry FVIRTKEY without FCONTROL, so they work with no modifier held.
    commands_.push_back({IDM_TIME_START, "&Time", "Go to &Start", "Home", FVIRTKEY, VK_HOME, [&d] { d.GoToStart(); }});
    commands_.push_back(
        {IDM_TIME_PREVIOUS, "&Time", "&Previous Frame", ",", FVIRTKEY, VK_OEM_COMMA, [&d] { d.StepFrames(-1); }});
    commands_.push_back({IDM_TIME_NEXT, "&Time", "&Next Frame", ".", FVIRTKEY, VK_OEM_PERIOD, [&d] { d.StepFrames(1); }});
    commands_.push_back(
        {IDM_TIME_GO_TO, "&Time", "&Go to Time...", "", 0, 0, owned([&d] { d.GoToTimeAsked(); }), true});
}

// Walks the whole command table once per title and picks the rows of that menu, so rows of
// different menus may be mixed in the table while their order within a menu is kept.
hostutil::UniqueMenu HostCommands::BuildMenuBar() const {
    hostutil::UniqueMenu bar = hostutil::MakeMenuBar();
    for (const char* title : kMenus) {
        hostutil::UniqueMenu popup = hostutil::MakePopupMenu();
        for (const Command& c : commands_) {
            if (std::string(c.menu) != title) continue;
            // The count test keeps a separator from becoming the first line of a popup when the
            // flagged command is also its first item.
            if (c.separatorBefore && GetMenuItemCount(popup.get()) > 0)
                AppendMenuA(popup.get(), MF_SEPARATOR, 0, nullptr);
            AppendMenuA(popup.get(), MF_STRING, c.id, ItemText(c.label, c.keyText).c_str());
        }
        // Once appended the popup belongs to the bar.
        if (AppendMenuA(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup.get()), title)) popup.release();
    }
    return bar;
}

// Rows with keyFlags 0 have no key and are left out. An accelerator carries its command id as a
// WORD, so ids have to stay below 65536; the highest in use is 2004.
hostutil::UniqueAccelerators HostCommands::BuildAccelerators() const {
    std::vector<ACCEL> keys;
    for (const Command& c : commands_)
        if (c.keyFlags) keys.push_back({c.keyFlags, c.key, static_cast<WORD>(c.id)});
    return hostutil::UniqueAccelerators(CreateAcceleratorTableA(keys.data(), static_cast<int>(keys.size())));
}

// Finds the command for an id and runs it, or queues the id if another command is still running.
// True means the id was accepted, not that the command has finished or succeeded.
bool HostCommands::Run(UINT id) {
    const Command* command = nullptr;
    // Named sets have no rows in the table, as their number changes while the host runs, so a
    // command is made up on the stack for the id. Id 1503 selects the set with index 3. It has to
    // live until RunNow returns, because command may point at it.
    Command setItem{id, "&Selection", "Select Set", "", 0, 0,
                    [this, id] { app_.Edits().SelectNamedSet(static_cast<int>(id - IDM_SELECTION_SET_FIRST)); }};
    if (id >= IDM_SELECTION_SET_FIRST && id <= IDM_SELECTION_SET_LAST) command = &setItem;
    for (const Command& c : commands_)
        if (c.id == id) command = &c;
    if (!command) return false;
    // A handler that shows a dialog pumps messages, so Run can be entered again from inside
    // RunNow. Queueing the id keeps a second edit from starting in the middle of the first.
    if (running_) {
        waiting_.push_back(id);
        return true;
    }
    RunNow(*command);
    // What was asked for meanwhile comes next, in order, through the message queue.
    std::vector<UINT> waiting = std::move(waiting_);
    // Emptied before posting, so ids that are queued during a later command do not mix with these.
    waiting_.clear();
    // Each id comes back as its own WM_COMMAND and passes through Run again. If the first of them
    // opens a dialog, the ones after it are queued once more.
    for (UINT next : waiting) PostMessageA(app_.MainWindowHandle(), WM_COMMAND, MAKEWPARAM(next, 0), 0);
    return true;
}

// Runs one handler and turns whatever it throws into a message, so that no exception escapes into
// the window procedure from the handler and running_ is reset after a failure too. running_ stays
// true while the failure box is up, since that box pumps messages as well.
void HostCommands::RunNow(const Command& command) {
    running_ = true;
    BusyCursor busy;
    // The edits of a command that fails go with its hold; the selection, which no undo
    // entry keeps, is given back here.
    const std::vector<hostcore::HostNode*> selection = hostcore::Scene::Get().SelectionInOrder();
    const char* failure = nullptr;
    std::string what;
    try {
        // bad_alloc derives from std::exception, so its catch has to stand first to be reached. It
        // uses a literal and needs no further memory for the reason.
        command.handler();
    } catch (const std::bad_alloc&) {
        failure = "there is not enough memory";
    } catch (const std::exception& e) {
        // Copied because the exception object, and the text what() points to, may be gone once the
        // catch block ends, while failure is read after it.
        what = e.what();
        failure = what.c_str();
    } catch (...) {
        failure = "an unexpected error";
    }
    if (failure) {
        hostcore::Scene& scene = hostcore::Scene::Get();
        // A HoldScope in the handler has already cancelled its hold by now, as unwinding destroys
        // it before the catch block is entered. Clearing first drops whatever the failed command
        // had selected.
        scene.ClearSelection();
        scene.Select(selection, true);
        ReportFailure(command, failure);
    }
    running_ = false;
}

// Builds the command's name from its menu label by dropping the ampersands and the trailing dots,
// so "Look &At..." is reported as "Look At failed: ...".
void HostCommands::ReportFailure(const Command& command, const char* why) {
    std::string name;
    for (const char* c = command.label; *c; ++c)
        if (*c != '&') name += *c;
    while (!name.empty() && name.back() == '.') name.pop_back();
    const std::string text = name + " failed: " + why + ". The scene is as it was before.";
    app_.LogLine(text);
    MessageBoxA(app_.MainWindowHandle(), text.c_str(), "scenehost", MB_OK | MB_ICONERROR);
}

// Takes the popup that is about to open, whichever it is. Each helper asks for one of its own
// items with GetMenuState, which returns -1 for an id that is not there, and leaves other menus
// alone. The named-set helper also deletes by position, so the handle has to be the popup itself
// and not the bar.
void HostCommands::RefreshMenu(HMENU menu) const {
    RefreshUndoItems(menu);
    RefreshNamedSetItems(menu);
    RefreshCategoryChecks(menu);
}

void HostCommands::RefreshCategoryChecks(HMENU menu) const {
    UINT id = IDM_DISPLAY_HIDE_FIRST;
    for (const CategoryItem& c : kCategories) {
        if (GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1))
            CheckMenuItem(menu, id, MF_BYCOMMAND | (DisplayEdits::CategoryHidden(c.kind) ? MF_CHECKED : MF_UNCHECKED));
        // Counts on even when the item is missing, so that id and table row stay in step.
        ++id;
    }
}

void HostCommands::RefreshUndoItems(HMENU menu) const {
    const hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    struct Item {
        UINT id;
        const char* verb;
        const char* key;
        std::vector<std::string> labels;
    };
    // The next undo is the newest entry; the next redo is the last of the redo labels.
    const Item items[] = {{IDM_EDIT_UNDO, "&Undo", "Ctrl+Z", undo.UndoLabels()},
                          {IDM_EDIT_REDO, "&Redo", "Ctrl+Y", undo.RedoLabels()}};
    for (const Item& item : items) {
        if (GetMenuState(menu, item.id, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
        std::string text = item.verb;
        // With a newest entry "Delete" the item reads "&Undo Delete" and the key text; with no
        // entries it is the bare verb, grayed.
        if (!item.labels.empty()) text += " " + item.labels.back();
        text = ItemText(text.c_str(), item.key);
        // Replaces the item's text and state but passes the same id again, so Run and the next
        // refresh still find it.
        ModifyMenuA(menu, item.id, MF_BYCOMMAND | MF_STRING | (item.labels.empty() ? MF_GRAYED : MF_ENABLED),
                    item.id, text.c_str());
    }
}

void HostCommands::RefreshNamedSetItems(HMENU menu) const {
    if (GetMenuState(menu, IDM_SELECTION_CREATE_SET, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
    // Drop the set items (and their separator) after the two fixed items, then list the sets.
    while (GetMenuItemCount(menu) > 2) DeleteMenu(menu, 2, MF_BYPOSITION);
    hostcore::Scene& scene = hostcore::Scene::Get();
    // There are 1899 - 1500 + 1 = 400 ids for sets, so sets beyond the 400th are not listed.
    // Without the limit their ids would run on into those of the Display menu.
    const int count = std::min(scene.NamedSetCount(),
                               static_cast<int>(IDM_SELECTION_SET_LAST - IDM_SELECTION_SET_FIRST + 1));
    // This separator sits at position 2, where the loop above starts deleting, so it goes with the
    // old items at the next refresh.
    if (count > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The id carries the set's index, which Run gets back by subtracting IDM_SELECTION_SET_FIRST.
    // Removing a set can shift the indices, which is why the list is built anew at each refresh.
    for (int i = 0; i < count; ++i)
        AppendMenuA(menu, MF_STRING, IDM_SELECTION_SET_FIRST + static_cast<UINT>(i), scene.NamedSetName(i).c_str());
    EnableMenuItem(menu, IDM_SELECTION_DELETE_SET, MF_BYCOMMAND | (scene.NamedSetCount() > 0 ? MF_ENABLED : MF_GRAYED));
}

}  // namespace scenehost
