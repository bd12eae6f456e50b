// The scene explorer follows the scene through reference notifications alone: renames,
// deletions and their undo, links, state changes and selection; clicks with and without
// Ctrl and Shift change the host's selection; a very deep scene costs only open levels.
#include "AppFixture.h"

#include "explorer/SceneExplorer.h"
#include "hostcore/Undo.h"
#include "hostutil/Win32Handles.h"

#include <functional>
#include <vector>

using namespace apptest;
using hostcore::HostNode;
using hostcore::Scene;

namespace {

HTREEITEM ParentItem(HWND tree, HTREEITEM item) { return TreeView_GetParent(tree, item); }

POINT ItemCentre(HWND tree, HTREEITEM item) {
    RECT r{};
    TreeView_GetItemRect(tree, item, &r, TRUE);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    for (HostNode* n : Scene::Get().Selection()) names.push_back(n->Name());
    return names;
}

}  // namespace

TEST_F(AppTest, ExplorerFollowsRenameDeleteAndUndo) {
    scenehost::SceneExplorer& explorer = Main().Explorer();
    HWND tree = explorer.Window();
    HostNode* parent = Make("Parent");
    HostNode* child = Make("Child", parent);
    HostNode* grandchild = Make("Grandchild", child);
    ASSERT_NE(explorer.ItemOf(child), nullptr);
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(child)), explorer.ItemOf(parent));

    Scene::Get().Rename(child, "Renamed");
    EXPECT_EQ(explorer.ItemText(child), "Renamed");

    Scene::Get().DeleteNode(child);
    EXPECT_EQ(explorer.ItemOf(child), nullptr);
    // Its child moved to the root and shows there.
    ASSERT_NE(explorer.ItemOf(grandchild), nullptr);
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(grandchild)), nullptr);

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());
    ASSERT_NE(explorer.ItemOf(child), nullptr);
    EXPECT_EQ(explorer.ItemText(child), "Renamed");
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(child)), explorer.ItemOf(parent));
    explorer.Expand(child);
    ASSERT_NE(explorer.ItemOf(grandchild), nullptr);
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(grandchild)), explorer.ItemOf(child));

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());  // the rename
    EXPECT_EQ(explorer.ItemText(child), "Child");
}

TEST_F(AppTest, ExplorerShowsLinksStatesAndSelection) {
    scenehost::SceneExplorer& explorer = Main().Explorer();
    HWND tree = explorer.Window();
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    ASSERT_TRUE(Scene::Get().Link(b, a));
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(b)), explorer.ItemOf(a));
    Scene::Get().Unlink(b);
    EXPECT_EQ(ParentItem(tree, explorer.ItemOf(b)), nullptr);

    Scene::Get().SetHidden(a, true);
    Scene::Get().SetFrozen(a, true);
    EXPECT_EQ(explorer.ItemText(a), "A (hidden) (frozen)");
    Scene::Get().SetHidden(a, false);
    EXPECT_EQ(explorer.ItemText(a), "A (frozen)");

    Scene::Get().Select({b}, true);
    EXPECT_TRUE(explorer.ItemShownSelected(b));
    EXPECT_FALSE(explorer.ItemShownSelected(a));
    Scene::Get().ClearSelection();
    EXPECT_FALSE(explorer.ItemShownSelected(b));
}

TEST_F(AppTest, ClicksInTheExplorerChangeTheHostsSelection) {
    scenehost::SceneExplorer& explorer = Main().Explorer();
    HWND tree = explorer.Window();
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    HostNode* c = Make("C");
    HostNode* d = Make("D");
    const struct {
        HostNode* node;
        WPARAM keys;
        std::vector<std::string> selection;
    } steps[] = {
        {a, 0, {"A"}},
        {c, 0, {"C"}},
        {a, MK_CONTROL, {"A", "C"}},
        {c, MK_CONTROL, {"A"}},          // Ctrl+click moves the anchor too
        {d, MK_SHIFT, {"C", "D"}},        // the range from the anchor replaces the selection
        {b, 0, {"B"}},
        {d, MK_SHIFT | MK_CONTROL, {"B", "C", "D"}},  // with Ctrl it is added
        {a, MK_SHIFT, {"A", "B"}},        // upwards from the anchor
    };
    for (const auto& step : steps) {
        PostClick(tree, ItemCentre(tree, explorer.ItemOf(step.node)), step.keys);
        Pump();
        EXPECT_EQ(SelectedNames(), step.selection) << step.node->Name() << " keys " << step.keys;
    }
    // A click beside every item clears the selection.
    RECT client;
    GetClientRect(tree, &client);
    PostClick(tree, {client.right - 2, client.bottom - 2});
    Pump();
    EXPECT_TRUE(SelectedNames().empty());

    // Items made afresh forget the anchor: the next Shift+click is a plain click, and
    // starts the next range.
    explorer.Rebuild();
    PostClick(tree, ItemCentre(tree, explorer.ItemOf(c)), MK_SHIFT);
    Pump();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"C"});
    PostClick(tree, ItemCentre(tree, explorer.ItemOf(a)), MK_SHIFT);
    Pump();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AppTest, ExplorerFollowsANewSceneAndADeepOne) {
    scenehost::SceneExplorer& explorer = Main().Explorer();
    Scene::Get().SetUndoRecording(false);
    HostNode* node = nullptr;
    for (int i = 0; i < 100000; ++i) node = Make("N" + std::to_string(i), node);
    Scene::Get().SetUndoRecording(true);
    Pump();
    // Built while the chain grew: items only down to the depth that opens by itself.
    EXPECT_LE(TreeView_GetCount(explorer.Window()), 16u);
    explorer.Rebuild();
    EXPECT_EQ(TreeView_GetCount(explorer.Window()), 3u);  // the open levels only
    EXPECT_EQ(explorer.ObservedCount(), 4u);             // and the root
    EXPECT_EQ(explorer.ItemOf(node), nullptr);

    // A scene replaced behind the document's back: the explorer re-observes it.
    Scene::Get().Reset();
    HostNode* fresh = Make("Fresh");
    Pump();
    EXPECT_NE(explorer.ItemOf(fresh), nullptr);
    EXPECT_EQ(explorer.ObservedCount(), 2u);
}

namespace {

// A point on an item's expand button, found as the tree view's hit test finds it.
POINT ButtonOf(HWND tree, HTREEITEM item) {
    RECT text{};
    TreeView_GetItemRect(tree, item, &text, TRUE);
    for (int x = 0; x < text.left; ++x) {
        TVHITTESTINFO hit{};
        hit.pt = {x, (text.top + text.bottom) / 2};
        if (TreeView_HitTest(tree, &hit) == item && (hit.flags & TVHT_ONITEMBUTTON)) return hit.pt;
    }
    return {-1, -1};
}

}  // namespace

// An item opened and closed with its button, and an edit, each while another window
// covers part of the pane: once the cover goes, the pane shows what a fresh paint shows.
TEST_F(AppTest, ExplorerRepaintsRightAfterChangesUnderACoveringWindow) {
    HostNode* top = Make("Top");
    HostNode* middle = Make("Middle", top);
    HostNode* folded = Make("Folded", middle);
    Make("Inside", Make("Leaf", folded));
    for (int i = 0; i < 12; ++i) Make("Below " + std::to_string(i));
    scenehost::SceneExplorer& explorer = Main().Explorer();
    explorer.Rebuild();
    HWND tree = explorer.Window();
    ShowWindow(app->MainWindowHandle(), SW_SHOW);
    UpdateWindow(app->MainWindowHandle());
    HTREEITEM item = explorer.ItemOf(folded);
    ASSERT_NE(item, nullptr);
    const struct {
        const char* what;
        std::function<void()> act;
        bool expanded;
    } steps[] = {
        {"open", [&] { PostClick(tree, ButtonOf(tree, item)); }, true},
        {"close", [&] { PostClick(tree, ButtonOf(tree, item)); }, false},
        {"create", [&] { Make("Newcomer", middle); }, false},
    };
    RECT area;
    GetWindowRect(tree, &area);
    for (const auto& step : steps) {
        HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, area.left + 40,
                                     area.top + 10, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(cover, nullptr);
        UpdateWindow(cover);
        step.act();
        Pump();
        EXPECT_EQ((TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, step.expanded) << step.what;
        DestroyWindow(cover);
        Pump();
        UpdateWindow(tree);
        EXPECT_EQ(ClientPixels(tree, false), ClientPixels(tree, true)) << step.what;
    }
}
