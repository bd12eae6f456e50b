// The selection, filter and node commands through the loaded plug-in: the filter buttons
// clicked and the pop-up's commands, the AutoSync button and its faces, the "Named
// Selections" box filled at creation and whenever its list opens, the menu's selection
// commands and the node commands with the host's undo list, and the properties warning.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include "hostcore/ToolbarAutomation.h"
#include "hostcore/Undo.h"

#include <algorithm>

namespace shelltest {
namespace {

using NameList = std::vector<std::string>;

// PressedFilters() returns its ids in this order, so the lists the tests expect must follow it
// too. Lights and cameras, at index 2 and 3, match bits 2 and 3 of the filter mask checked below.
const std::vector<int> FILTERS = {IDM_FILTER_GEOMETRY, IDM_FILTER_SHAPES,  IDM_FILTER_LIGHTS,
                                  IDM_FILTER_CAMERAS,  IDM_FILTER_HELPERS, IDM_FILTER_SPACE_WARPS};

// With no frame open View() returns a null JSON value, and the lookup then throws and fails the
// test instead of passing for an empty selection.
NameList SelectionOf(const nlohmann::json& view) { return view["selection"].get<NameList>(); }

// The names come in the order the scene lists its selection, and the tests compare that order as
// well.
NameList HostSelection() {
    NameList names;
    for (hostcore::HostNode* n : hostcore::Scene::Get().Selection()) names.push_back(n->Name());
    return names;
}

// Replaces the host's selection: after the clear each node is added to those before it, so an
// empty list just deselects. Each name must exist in the scene, since FindByName gives null for an
// unknown one and the result goes to Select as it is.
void SelectInHost(const NameList& names) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    scene.ClearSelection();
    for (const std::string& n : names) scene.Select({scene.FindByName(n)}, true);
}

class SelectionShellTest : public ShellTest {
protected:
    // Goes through FILTERS and not through the pressed ids, which PressedButtons() sorts by
    // number. The result therefore has the order of FILTERS and leaves out pressed buttons that
    // are no filters, such as AutoSync.
    static std::vector<int> PressedFilters() {
        const std::vector<int> pressed = PressedButtons();
        std::vector<int> filters;
        for (int id : FILTERS)
            if (std::find(pressed.begin(), pressed.end(), id) != pressed.end()) filters.push_back(id);
        return filters;
    }

    // The toolbar interface is released before the return, on the path without a box too, so
    // callers get a plain window handle and have nothing to give back. Null means no toolbar or no
    // such item.
    static HWND NamedSelectionBox() {
        ICustToolbar* toolbar = GetICustToolbar(Toolbar());
        HWND box = toolbar ? toolbar->GetItemWindow(IDM_NAMED_SELECTIONS) : nullptr;
        if (toolbar) ReleaseICustToolbar(toolbar);
        return box;
    }

    static NameList Entries(HWND box) {
        NameList entries;
        const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXTLEN leaves out the terminating zero that CB_GETLBTEXT writes, hence the
            // extra byte. "Lights" gets a buffer of 7 and is cut back to the 6 characters the
            // second message reports.
            std::string text(static_cast<size_t>(SendMessageA(box, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
            text.resize(static_cast<size_t>(SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]))));
            entries.push_back(text);
        }
        return entries;
    }

    // CB_ERR (-1) means that no entry is current.
    static int Current(HWND box) { return static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0)); }

    // The list opens and closes as a click on the box does it.
    static void DropDown(HWND box) {
        // Opening the list makes the combo box notify its parent (CBN_DROPDOWN) within this call,
        // so whatever the plug-in refills is in place when DropDown returns.
        SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
    }

    static std::vector<std::string> UndoLabels() { return hostcore::UndoManager::Get().UndoLabels(); }

    // Clicks a toolbar button with the right button, as the user does.
    static void RightClickButton(int id) {
        // The item's rectangle is looked up on each call, and the press and release go to its
        // centre. The return after the first match keeps the failure below for an id the toolbar
        // lacks.
        for (int i = 0; i < hostcore::ToolbarItemCount(Toolbar()); ++i) {
            hostcore::ToolbarItemInfo item;
            if (!hostcore::GetToolbarItem(Toolbar(), i, &item) || item.id != id) continue;
            const LPARAM at = MAKELPARAM((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2);
            SendMessageA(Toolbar(), WM_RBUTTONDOWN, MK_RBUTTON, at);
            SendMessageA(Toolbar(), WM_RBUTTONUP, 0, at);
            return;
        }
        ADD_FAILURE() << "no toolbar button " << id;
    }
};

// Each filter button flips its own bit of a mask that starts at 0xFFFF. Lights clears 0x4
// (0xFFFB), cameras clears 0x8 (0xFFF3), and lights again sets 0x4 back (0xFFF7).
TEST_F(SelectionShellTest, FilterButtonsAndThePopUpsCommandsSetTheMask) {
    Show();
    ClickButton(IDM_FILTER_LIGHTS);
    EXPECT_EQ(View()["filterMask"], 0xFFFB);
    ClickButton(IDM_FILTER_CAMERAS);
    EXPECT_EQ(View()["filterMask"], 0xFFF3);
    EXPECT_EQ(PressedFilters(), (std::vector<int>{IDM_FILTER_GEOMETRY, IDM_FILTER_SHAPES, IDM_FILTER_HELPERS,
                                                  IDM_FILTER_SPACE_WARPS}));
    ClickButton(IDM_FILTER_LIGHTS);
    EXPECT_EQ(View()["filterMask"], 0xFFF7);

    // The steps build on each other, so their order matters. "Only" and "Except" come after a mask
    // of 0 and "Only" again after 0xFFFF: the mask staying put both times shows that they leave it
    // alone, not that they set a fixed value.
    const struct {
        int command;
        unsigned int mask;
        std::vector<int> pressed;
    } steps[] = {
        {IDM_FILTER_NONE, 0, {}},
        {IDM_FILTER_ONLY, 0, {}},  // no pop-up was opened: nothing to keep
        {IDM_FILTER_EXCEPT, 0, {}},
        {IDM_FILTER_ALL, 0xFFFF, FILTERS},
        {IDM_FILTER_ONLY, 0xFFFF, FILTERS},
    };
    for (const auto& step : steps) {
        Command(step.command);
        EXPECT_EQ(View()["filterMask"], step.mask) << step.command;
        EXPECT_EQ(PressedFilters(), step.pressed) << step.command;
    }
}

// Gives the two sides different selections before each switch-on, so the result tells which side
// was copied. The tooltip is read before and after because its text changes with the button's
// state.
TEST_F(SelectionShellTest, TheAutoSyncButtonKeepsTheChosenFacesSelection) {
    Show();
    Command(IDM_SELECT_CAMERAS);  // the diagram has Camera01
    SelectInHost({"Sphere01", "Light01"});
    EXPECT_EQ(ToolTip(IDM_SYNC_SELECTION), "Do Not Syncronize Max and QV selections");

    ClickButton(IDM_SYNC_SELECTION);  // face 0: the host's selection wins
    nlohmann::json view = View();
    EXPECT_TRUE(view["autoSync"].get<bool>());
    EXPECT_EQ(SelectionOf(view), (NameList{"Sphere01", "Light01"}));
    EXPECT_EQ(HostSelection(), (NameList{"Sphere01", "Light01"}));
    EXPECT_EQ(ToolTip(IDM_SYNC_SELECTION), "Syncronize Max and QV selections");

    // A second click switches AutoSync off, so the two selections can differ again.
    ClickButton(IDM_SYNC_SELECTION);
    EXPECT_FALSE(View()["autoSync"].get<bool>());
    // The type commands add to the selection. Without this step Sphere01 and Light01 would stay
    // selected beside Camera01.
    Command(IDM_SELECT_NONE);
    Command(IDM_SELECT_CAMERAS);
    // Choosing a face from the fly-off also switches AutoSync on, so no further click follows.
    ChooseFace(IDM_SYNC_SELECTION, 1);  // the diagram's selection wins
    view = View();
    EXPECT_TRUE(view["autoSync"].get<bool>());
    EXPECT_EQ(SelectionOf(view), (NameList{"Camera01"}));
    EXPECT_EQ(HostSelection(), (NameList{"Camera01"}));
    EXPECT_EQ(PressedFilters(), FILTERS);
}

// The AutoSync button reports right clicks but has no right-click action: one leaves both
// selections as they are (AutoSync is not switched on again, which would have one side's
// selection replace the other's once more).
TEST_F(SelectionShellTest, ARightClickOnTheAutoSyncButtonDoesNothing) {
    Show();
    ClickButton(IDM_SYNC_SELECTION);  // face 0: the host's selection wins
    // Hiding the lights makes the two sides differ while AutoSync is on: the host has Sphere01 and
    // Light01 selected, the diagram just Sphere01. A repeated synchronization could then show as a
    // changed selection on either side.
    ClickButton(IDM_FILTER_LIGHTS);
    SelectInHost({"Sphere01", "Light01"});
    const nlohmann::json before = View();
    ASSERT_TRUE(before["autoSync"].get<bool>());
    ASSERT_EQ(SelectionOf(before), NameList{"Sphere01"}) << "the hidden light stays out of the diagram";
    RightClickButton(IDM_SYNC_SELECTION);
    const nlohmann::json after = View();
    EXPECT_EQ(SelectionOf(after), NameList{"Sphere01"});
    EXPECT_EQ(after["allNodes"], before["allNodes"]);
    EXPECT_TRUE(after["autoSync"].get<bool>());
    EXPECT_EQ(HostSelection(), (NameList{"Sphere01", "Light01"}));
    EXPECT_EQ(ToolTip(IDM_SYNC_SELECTION), "Syncronize Max and QV selections");
}

// Each step starts from the selection the last one left. Geometry joins the light already
// selected, Invert turns those three into Camera01 alone, and Shapes adds nothing because the
// scene has no shape.
TEST_F(SelectionShellTest, TheMenusSelectionCommands) {
    Show();
    const struct {
        int command;
        NameList selection;
    } steps[] = {
        {IDM_SELECT_ALL, {"Camera01", "Light01", "Sphere01", "Box01"}},
        {IDM_SELECT_NONE, {}},
        {IDM_SELECT_LIGHTS, {"Light01"}},
        {IDM_SELECT_GEOMETRY, {"Light01", "Sphere01", "Box01"}},
        {IDM_SELECT_INVERT, {"Camera01"}},
        {IDM_SELECT_SHAPES, {"Camera01"}},
    };
    for (const auto& step : steps) {
        Command(step.command);
        EXPECT_EQ(SelectionOf(View()), step.selection) << step.command;
    }
}

// The fixture's scene has neither kind, so both nodes are made before the view opens. The second
// command keeps Point01 selected, as type selections add up.
TEST_F(SelectionShellTest, TheMenusTypeSelectionsOfHelpersAndSpaceWarps) {
    scene().CreateNode(hostcore::NodeKind::Helper, "Point01");
    scene().CreateNode(hostcore::NodeKind::SpaceWarp, "Wind01");
    Show();
    Command(IDM_SELECT_HELPERS);
    EXPECT_EQ(SelectionOf(View()), (NameList{"Point01"}));
    Command(IDM_SELECT_SPACE_WARPS);
    EXPECT_EQ(SelectionOf(View()), (NameList{"Point01", "Wind01"}));
}

// From the menu bar the group rows act on the selection; Expand is the context menu's
// alone and does nothing here.
TEST_F(SelectionShellTest, TheMenusGroupRowsActOnTheSelection) {
    // Both members are children of Box01, which is why Light01 must be back under Box01 once the
    // group is exploded.
    hostcore::HostNode* group = scene().Group({scene().FindByName("Sphere01"), scene().FindByName("Light01")}, "G");
    ASSERT_NE(group, nullptr);
    Show();
    SelectInHost({});
    Command(IDM_SELECT_NONE);
    Command(IDM_SELECT_LIGHTS);  // a member stands for its group
    // The group has to be open before Close Group, or the check after it would hold without the
    // command doing anything.
    scene().OpenGroups({group});
    Command(IDM_CLOSE_GROUP);
    EXPECT_FALSE(group->OpenGroup()) << "closed through its member";
    const nlohmann::json before = View();
    Command(IDM_EXPAND);
    EXPECT_EQ(View()["allNodes"], before["allNodes"]);
    Command(IDM_EXPLODE);
    EXPECT_EQ(scene().FindByName("G"), nullptr) << "exploded: the head goes";
    EXPECT_EQ(scene().FindByName("Light01")->Parent(), scene().FindByName("Box01"));
}

// The ids the command table gives no action, among them a dismissed menu's 0, change
// nothing: not the view, not the scene, not the undo list, no box.
TEST_F(SelectionShellTest, IdsWithoutARowDoNothing) {
    Show();
    // A partial selection makes a stray Select All, None or Invert visible in the comparison.
    Command(IDM_SELECT_LIGHTS);  // some boxes selected, others not
    hostcore::UndoManager::Get().Clear();
    const nlohmann::json before = View();
    for (int id : {0, IDM_TREE, IDM_UNDO, IDM_REDO, IDM_CONTEXT_SELECT, IDM_SELECT_CHILDREN, IDM_ARRANGE_VERTICAL,
                   IDM_ARRANGE_ALTERNATE}) {
        // Emptied for each id, so the loop below sees just the boxes of this command and of the
        // View() call after it.
        host().messageBoxes.clear();
        Command(id);
        EXPECT_EQ(View(), before) << id;
        // Reading the view shows the "Test" command's own box; nothing else may show one.
        for (const MessageBoxSeen& box : host().messageBoxes)
            if (box.caption != "Testing") ADD_FAILURE() << id << ": " << box.caption << ": " << box.text;
    }
    EXPECT_TRUE(UndoLabels().empty());
}

// The box must keep its current entry by name, not by index, while sets come and go in the host.
// The list is compared after each opening, since that is when it is filled again.
TEST_F(SelectionShellTest, NamedSelectionsFollowTheHostsSetsWhenTheListOpens) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    scene.SetNamedSet("Lights", {scene.FindByName("Light01")});
    Show();
    HWND box = NamedSelectionBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Entries(box), (NameList{"_All_", "Lights"})) << "filled when the client window is made";
    EXPECT_EQ(Current(box), CB_ERR);

    const std::string longName(1000, 'n');
    scene.SetNamedSet(longName, {scene.FindByName("Box01")});
    scene.SetNamedSet("Cameras", {scene.FindByName("Camera01")});
    DropDown(box);
    EXPECT_EQ(Entries(box), (NameList{"_All_", "Lights", longName, "Cameras"}));

    // Index 2 is the long name. Once "Lights" is removed it moves to index 1, so a box that kept
    // the index would now show "Cameras". CB_SETCURSEL sends the parent no selection notice, so no
    // selection command runs here.
    SendMessageA(box, CB_SETCURSEL, 2, 0);
    scene.RemoveNamedSet("Lights");
    DropDown(box);
    EXPECT_EQ(Entries(box), (NameList{"_All_", longName, "Cameras"}));
    EXPECT_EQ(Current(box), 1) << "a current name that is still there stays current, however long";

    scene.RemoveNamedSet(longName);
    DropDown(box);
    EXPECT_EQ(Current(box), CB_ERR) << "its set is gone";
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    DropDown(box);
    EXPECT_EQ(Current(box), 0) << "_All_ stays current";
}

// Hide records one entry for each of the four selected nodes, while Detach records a single one
// for the whole command. The list is cleared between the parts so that each count stands alone.
TEST_F(SelectionShellTest, NodeCommandsMakeTheirUndoEntries) {
    Show();
    hostcore::UndoManager::Get().Clear();
    Command(IDM_SELECT_ALL);
    Command(IDM_HIDE);
    EXPECT_EQ(UndoLabels(), std::vector<std::string>(4, "QV Hide"));
    Command(IDM_UNHIDE);
    Command(IDM_FREEZE);
    // The root is part of the walk but is no node the commands could have selected, so it is
    // skipped.
    for (hostcore::HostNode* n : hostcore::Scene::Get().PreOrder()) {
        if (n == hostcore::Scene::Get().Root()) continue;
        EXPECT_TRUE(n->IsFrozenFlag() && !n->IsHiddenFlag()) << n->Name();
    }
    hostcore::UndoManager::Get().Clear();
    Command(IDM_DETACH);
    EXPECT_EQ(UndoLabels(), std::vector<std::string>{"QV Unlink"});
    EXPECT_EQ(hostcore::Scene::Get().FindByName("Sphere01")->Parent(), hostcore::Scene::Get().Root());

    hostcore::UndoManager::Get().Clear();
    Command(IDM_SELECT_NONE);
    // With an empty selection none of these may leave even an empty undo entry.
    for (int id : {IDM_UNLINK, IDM_CONTEXT_UNLINK, IDM_HIDE, IDM_UNFREEZE, IDM_DETACH, IDM_COLLAPSE, IDM_GROUP})
        Command(id);
    EXPECT_TRUE(UndoLabels().empty()) << "nothing selected and no context box";
}

// A new view starts with AutoSync off. View() is not called here because its Test command adds a
// box of its own, which would upset the exact count.
TEST_F(SelectionShellTest, PropertiesWarnWithoutAutoSync) {
    Show();
    Command(IDM_PROPERTIES);
    EXPECT_TRUE(host().messageBoxes.empty()) << "nothing selected: nothing at all";
    Command(IDM_SELECT_ALL);
    Command(IDM_PROPERTIES);
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].caption, "Warning");
    EXPECT_EQ(host().messageBoxes[0].text,
              "Due to MAX SDK limitations \"Node properties\" can only be executed\nwhen the AutoSync is on");
}

}  // namespace
}  // namespace shelltest
