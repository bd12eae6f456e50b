// The host's menus through WM_COMMAND: Create makes uniquely named top-level nodes and
// selects them (a camera with its target), Edit's Undo and Redo carry the entries' labels, and
// Node Properties (host command 145) applies its answers as one undo entry.
#include "AppFixture.h"

#include "HostCommands.h"
#include "HostSdk.h"
#include "resource.h"
#include "hostcore/Undo.h"

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

std::string MenuItemText(HMENU menu, UINT id) {
    char text[128] = "";
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

HMENU SubMenuWith(HMENU bar, UINT id) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (sub && GetMenuState(sub, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return sub;
    }
    return nullptr;
}

std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    for (HostNode* n : Scene::Get().Selection()) names.push_back(n->Name());
    return names;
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
    hostcore::UndoManager::Get().Undo();
    EXPECT_EQ(Scene::Get().FindByName("Camera01.Target"), nullptr);
    EXPECT_EQ(Scene::Get().FindByName("Camera01"), nullptr);
}

TEST_F(AppTest, EditMenuShowsTheUndoAndRedoLabels) {
    HWND main = app->MainWindowHandle();
    HMENU edit = SubMenuWith(GetMenu(main), IDM_EDIT_UNDO);
    ASSERT_NE(edit, nullptr);
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_UNDO), "&Undo\tCtrl+Z");
    EXPECT_TRUE(GetMenuState(edit, IDM_EDIT_UNDO, MF_BYCOMMAND) & MF_GRAYED);

    Command(IDM_CREATE_LIGHT);
    Scene::Get().Select({Scene::Get().FindByName("Light01")}, true);
    Command(IDM_EDIT_HIDE);
    Command(IDM_EDIT_UNDO);
    SendMessageA(main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_UNDO), "&Undo Create Light01\tCtrl+Z");
    EXPECT_EQ(MenuItemText(edit, IDM_EDIT_REDO), "&Redo Hide\tCtrl+Y");
    EXPECT_FALSE(GetMenuState(edit, IDM_EDIT_REDO, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(AppTest, NodePropertiesAppliesItsAnswersAsOneEntry) {
    HostNode* box = Make("Box01");
    Make("Taken");
    Scene::Get().Select({box}, true);
    hostcore::UndoManager::Get().Clear();

    ModalAnswer answer("Node Properties", [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_PROP_NAME, "Crate");
        CheckDlgButton(dialog, IDC_PROP_HIDDEN, BST_CHECKED);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    GetCOREInterface()->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(box->Name(), "Crate");
    EXPECT_TRUE(box->IsHiddenFlag());
    EXPECT_FALSE(box->IsFrozenFlag());
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels(), std::vector<std::string>{"Node Properties"});

    // A name another node has is refused with a message, and nothing changes.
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
