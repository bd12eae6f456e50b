// The host's menus through WM_COMMAND: Create makes uniquely named top-level nodes and
// selects them (a camera with its target), Edit's Undo and Redo carry the entries' labels, and
// Node Properties (host command 145) applies its answers as one undo entry.
#include "AppFixture.h"

#include "commands/HostCommands.h"
#include "HostSdk.h"
#include "windows/resource.h"
#include "hostcore/Undo.h"

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

// Drives the main window's menu commands and their dialogs, and checks the scene, the menu text
// and the undo labels they leave. A test sends a command id, then reads the result from the Scene
// and UndoManager singletons. A menu popup is found by an item id it holds, and is sent
// WM_INITMENUPOPUP before text or state that follows the scene is read. A ModalAnswer has to exist
// before the command that opens its dialog, since that command returns only once the dialog has
// closed. Undo entries are counted from a Clear or from a size taken just before.
std::string MenuItemText(HMENU menu, UINT id) {
    char text[128] = "";
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// GetMenuState answers -1 for an id the popup does not hold, which is how the right one is told
// from its neighbours without relying on its position. GetSubMenu gives null for a bar item that
// opens no popup, so that is tested first. Null comes back when no popup has the id.
HMENU SubMenuWith(HMENU bar, UINT id) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (sub && GetMenuState(sub, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return sub;
    }
    return nullptr;
}

}  // namespace

TEST_F(AppTest, CreateMakesUniqueTopLevelNodesAndSelectsThem) {
    Command(IDM_CREATE_GEOMETRY);
    Command(IDM_CREATE_GEOMETRY);
    HostNode* box1 = Scene::Get().FindByName("Box01");
    HostNode* box2 = Scene::Get().FindByName("Box02");
    ASSERT_NE(box1, nullptr);
    ASSERT_NE(box2, nullptr);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Box02"});

    // Leaves Box01 and Box03 with a gap at 2. The next box must be Box02, which tells the lowest
    // free number from one past the highest, Box04.
    Scene::Get().Rename(box2, "Box03");
    Command(IDM_CREATE_GEOMETRY);  // the first free number, at the top with a node selected
    HostNode* again = Scene::Get().FindByName("Box02");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Parent()->IsRootNode());
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Box02"});

    Command(IDM_CREATE_CAMERA);
    HostNode* camera = Scene::Get().FindByName("Camera01");
    HostNode* target = Scene::Get().FindByName("Camera01.Target");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(camera->Target(), target);
    EXPECT_TRUE(camera->Parent()->IsRootNode());
    EXPECT_TRUE(target->Parent()->IsRootNode());
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Camera01"});
    // One entry for the camera and its target.
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Create Camera01");
    // A single Undo has to remove both nodes. They are looked up by name again, so the check does
    // not use pointers to nodes that have left the scene.
    hostcore::UndoManager::Get().Undo();
    EXPECT_EQ(Scene::Get().FindByName("Camera01.Target"), nullptr);
    EXPECT_EQ(Scene::Get().FindByName("Camera01"), nullptr);
}

TEST_F(AppTest, EditMenuShowsTheUndoAndRedoLabels) {
    HWND main = app->MainWindowHandle();
    HMENU edit = SubMenuWith(GetMenu(main), IDM_EDIT_UNDO);
    ASSERT_NE(edit, nullptr);
    // Windows sends this message when a popup is about to open. No menu opens here, so the test
    // sends it for the window to bring the labels and greying up to date. The last argument is the
    // popup's position, with a zero high word meaning it is not the window menu.
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_UNDO), "&Undo\tCtrl+Z");
    EXPECT_TRUE(GetMenuState(edit, IDM_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED);

    Command(IDM_CREATE_LIGHT);
    Scene::Get().Select({Scene::Get().FindByName("Light01")}, true);
    Command(IDM_EDIT_HIDE);
    // Takes back Hide alone, so Create Light01 is next to undo and Hide next to redo, and one
    // refresh of the menu shows both labels.
    Command(IDM_EDIT_UNDO);
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_UNDO), "&Undo Create Light01\tCtrl+Z");
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_REDO), "&Redo Hide\tCtrl+Y");
    EXPECT_FALSE(GetMenuState(edit, IDM_EDIT_REDO, MF_BYCOMMAND) & MF_GRAYED);
}

// Hide and Freeze act on the selection, Unhide and Unfreeze too, or with nothing selected
// on every node that has the flag; each is one undo entry, and nothing to do makes none.
TEST_F(AppTest, EditMenuSetsAndClearsHiddenAndFrozenAsOneEntryEach) {
    struct Case {
        const char* what;
        UINT set, clear;
        const char* setLabel;
        const char* clearLabel;
        // A pointer to member function lets the same steps read whichever flag the row is about.
        bool (HostNode::*flag)() const;
    };
    const Case cases[] = {
        {"hide", IDM_EDIT_HIDE, IDM_EDIT_UNHIDE, "Hide", "Unhide", &HostNode::IsHiddenFlag},
        {"freeze", IDM_EDIT_FREEZE, IDM_EDIT_UNFREEZE, "Freeze", "Unfreeze", &HostNode::IsFrozenFlag},
    };
    hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty scene, so the names A, B and C are free again and no flag
        // is left from the row before.
        Scene::Get().Reset();
        HostNode* a = Make("A");
        HostNode* b = Make("B");
        HostNode* other = Make("C");
        // Comes after the nodes are made, so the label lists compared below hold only what the
        // commands record.
        undo.Clear();
        const auto flagged = [&] {
            return std::vector<bool>{(a->*c.flag)(), (b->*c.flag)(), (other->*c.flag)()};
        };
        Scene::Get().Select({a, b}, true);
        Command(c.set);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. C was not selected and must stay unflagged.
        EXPECT_EQ(flagged(), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(undo.UndoLabels(), std::vector<std::string>{c.setLabel});

        Scene::Get().ClearSelection();
        Command(c.set);  // nothing selected: nothing to set
        EXPECT_EQ(undo.UndoLabels().size(), 1u);
        Command(c.clear);  // nothing selected: every node that has it
        EXPECT_EQ(flagged(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(undo.UndoLabels(), (std::vector<std::string>{c.setLabel, c.clearLabel}));
        Command(c.clear);
        EXPECT_EQ(undo.UndoLabels().size(), 2u) << "nothing left to clear";

        // Unhide ran over the whole scene, but undoing it must give the flag back only to A and B,
        // which had it, and not to C.
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(flagged(), (std::vector<bool>{true, true, false}));
    }
}

TEST_F(AppTest, NodePropertiesAppliesItsAnswersAsOneEntry) {
    HostNode* box = Make("Box01");
    Make("Taken");
    Scene::Get().Select({box}, true);
    hostcore::UndoManager::Get().Clear();

    ModalAnswer answer("Node Properties", [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_PROP_NAME, "Crate");
        CheckDlgButton(dialog, IDC_PROP_HIDDEN, BST_CHECKED);
        // Posted, not sent, so the callback has returned before the dialog handles OK and closes.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    GetCOREInterface()->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(box->Name(), "Crate");
    EXPECT_TRUE(box->IsHiddenFlag());
    EXPECT_FALSE(box->IsFrozenFlag());
    // The new name and the hidden flag are two changes, yet they must share one label.
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels(), std::vector<std::string>{"Node Properties"});

    // A name another node has is refused with a message, and nothing changes. (Hidden,
    // the node left the selection.)
    Scene::Get().Select({box}, true);
    // Both answers wait before the command runs, because the message box comes up while RunCommand
    // is still busy. Their titles tell them apart: this one fills in the dialog, the next presses
    // OK on the message and keeps its text.
    ModalAnswer refused("Node Properties", [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_PROP_NAME, "Taken");
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ModalAnswer told("scenehost", ModalAnswer::Press(IDOK));
    GetCOREInterface()->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    EXPECT_TRUE(refused.Answered());
    EXPECT_EQ(told.Text(), "A node named \"Taken\" already exists.");
    EXPECT_EQ(box->Name(), "Crate");
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().size(), 1u);
}

TEST_F(AppTest, DisplayMenuHidesCategoriesAndShowsWhichAreHidden) {
    HostNode* omni = Make("Omni", nullptr, hostcore::NodeKind::Light);
    HWND main = app->MainWindowHandle();
    HMENU display = SubMenuWith(GetMenu(main), IDM_DISPLAY_HIDE_FIRST);
    ASSERT_NE(display, nullptr);
    // The category commands have consecutive ids, and the lights are the third. The text check
    // that follows confirms the offset before the command is sent.
    const UINT lights = IDM_DISPLAY_HIDE_FIRST + 2;
    EXPECT_EQ(MenuItemText(display, lights), "Hide &Lights");
    Command(lights);
    EXPECT_EQ(Scene::Get().HideFlags(), static_cast<DWORD>(HIDE_LIGHTS));
    // IsNodeHidden counts the hidden category, while IsHidden(0, 0) still answers 0, so the two
    // must not be taken for the same question.
    EXPECT_EQ(omni->IsNodeHidden(0), 1);
    EXPECT_EQ(omni->IsHidden(0, 0), 0);
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(display), 1);
    EXPECT_TRUE(GetMenuState(display, lights, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(display, IDM_DISPLAY_HIDE_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    // The same command sent again switches the category back on.
    Command(lights);
    EXPECT_EQ(Scene::Get().HideFlags(), 0u);
    EXPECT_EQ(omni->IsNodeHidden(0), 0);
}

TEST_F(AppTest, TimeMenuStepsFramesAndGoesToATime) {
    Command(IDM_TIME_NEXT);
    Command(IDM_TIME_NEXT);
    EXPECT_EQ(Scene::Get().CurrentTime(), 2 * kTicksPerFrame);
    Command(IDM_TIME_PREVIOUS);
    EXPECT_EQ(Scene::Get().CurrentTime(), kTicksPerFrame);
    ModalAnswer answer("Go to Time", [](HWND dialog) {
        // A negative time is accepted as typed and not held at zero, so Start below has to move
        // forward to reach 0.
        SetDlgItemTextA(dialog, IDC_PROMPT_TEXT, "-480");
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(IDM_TIME_GO_TO);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(Scene::Get().CurrentTime(), -480);
    Command(IDM_TIME_START);
    EXPECT_EQ(Scene::Get().CurrentTime(), 0);
}

TEST_F(AppTest, LookAtAndMaterialKeyActOnTheSelection) {
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    HostNode* aim = Make("Aim");
    Scene::Get().SetMaterial(a, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "Paint", Color{0, 0, 0}});
    Scene::Get().Select({a, b}, true);
    // LB_SETCURSEL sends the dialog no LBN_SELCHANGE, so the choice has to be read from the list
    // when OK arrives.
    ModalAnswer pick("Look At", [](HWND dialog) {
        // The list: "(nothing)", the root's children but the selected ones: Aim is item 1.
        SendDlgItemMessageA(dialog, IDC_PICK_LIST, LB_SETCURSEL, 1, 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(IDM_EDIT_LOOK_AT);
    ASSERT_TRUE(pick.Answered());
    EXPECT_EQ(a->Target(), aim);
    EXPECT_EQ(b->Target(), aim);
    // Two nodes look at Aim but TargetedBy gives one, here A, the first of the selection.
    EXPECT_EQ(aim->TargetedBy(), a);
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Look At");

    // The key must land at the current time, so it is moved off zero to tell the two apart.
    Scene::Get().SetCurrentTime(320);
    ModalAnswer key("Material Colour Key", [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_PROMPT_TEXT, "FF8000");
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(IDM_EDIT_MATERIAL_KEY);
    ASSERT_TRUE(key.Answered());
    ASSERT_EQ(a->MaterialInfo()->keys.size(), 1u);
    EXPECT_EQ(a->MaterialInfo()->keys[0].time, 320);
    // In FF8000 the green byte is 80 hex, 128, so the expected value is 128 / 255, about 0.502.
    // The material began black, so this green can only come from the key.
    EXPECT_FLOAT_EQ(a->GetMaterial()->GetColor(0).g, 128 / 255.0f);
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Material Colour Key");
}

// Ungroup, Open, Close and Explode each make one undo entry with their own label, which
// undoes them; with nothing selected they open no hold and leave no entry.
TEST_F(AppTest, GroupMenuEditsAreOneEntryEachAndNothingWithoutASelection) {
    struct Case {
        UINT id;
        const char* label;
        // Whether the head is still in the scene after the command: Ungroup and Explode remove it,
        // Open and Close keep it.
        bool headStays;
        // The state the command needs to have something to do. Close starts from an opened group,
        // the others from a closed one.
        bool openBefore;
    };
    const Case cases[] = {
        {IDM_GROUP_UNGROUP, "Ungroup", false, false},
        {IDM_GROUP_OPEN, "Open Group", true, false},
        {IDM_GROUP_CLOSE, "Close Group", true, true},
        {IDM_GROUP_EXPLODE, "Explode", false, false},
    };
    hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The scene is not reset between rows and each undo brings its group back, so the command
        // id keeps the names apart.
        const std::string suffix = std::to_string(c.id);
        const std::string headName = "Group" + suffix;
        HostNode* head = Scene::Get().Group({Make("A" + suffix), Make("B" + suffix)}, headName);
        ASSERT_NE(head, nullptr);
        if (c.openBefore) Scene::Get().OpenGroups({head});
        Scene::Get().ClearSelection();
        const size_t entries = undo.UndoLabels().size();
        // Counting begin calls catches a hold that is opened and then dropped, which the number of
        // labels would not show.
        const long long begun = undo.HoldCalls().begin;
        Command(c.id);
        EXPECT_EQ(undo.UndoLabels().size(), entries);
        EXPECT_EQ(undo.HoldCalls().begin, begun);

        Scene::Get().Select({head}, true);
        Command(c.id);
        ASSERT_EQ(undo.UndoLabels().size(), entries + 1);
        EXPECT_EQ(undo.UndoLabels().back(), c.label);
        // Found by name because the head may be gone by now, which makes the old pointer unfit to
        // use.
        HostNode* after = Scene::Get().FindByName(headName);
        EXPECT_EQ(after != nullptr, c.headStays);
        if (after) {
            // Only Open and Close get here, and each flips the state: closed before means open
            // now, and the other way round.
            EXPECT_EQ(after->OpenGroup(), !c.openBefore);
        }

        ASSERT_TRUE(undo.Undo());
        HostNode* undone = Scene::Get().FindByName(headName);
        ASSERT_NE(undone, nullptr);
        EXPECT_TRUE(undone->GroupHead());
        // Undo must restore the open state as well as the head, so Close Group comes back open.
        EXPECT_EQ(undone->OpenGroup(), c.openBefore);
    }
}
