// The scene explorer follows the scene: renames, deletions and their undo, links, state
// changes and selection; clicks with and without Ctrl and Shift change the host's
// selection; a very deep scene costs only open levels.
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

// The node whose row holds node's row as one of its children (null at the top level), as
// the rows' depths show it.
HostNode* ShownParent(scenehost::SceneExplorer& explorer, HostNode* node) {
    const int row = explorer.RowOf(node);
    if (row < 0) return nullptr;
    const std::vector<scenehost::SceneExplorerRows::Row> rows = explorer.Rows();
    for (int i = row - 1; i >= 0; --i)
        if (rows[static_cast<size_t>(i)].depth < rows[static_cast<size_t>(row)].depth) return rows[static_cast<size_t>(i)].node;
    return nullptr;
}

POINT LabelCentre(scenehost::SceneExplorer& explorer, HostNode* node) {
    RECT r{};
    explorer.LabelRect(node, &r);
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
    HostNode* parent = Make("Parent");
    HostNode* child = Make("Child", parent);
    HostNode* grandchild = Make("Grandchild", child);
    ASSERT_GE(explorer.RowOf(child), 0);
    EXPECT_EQ(ShownParent(explorer, child), parent);

    Scene::Get().Rename(child, "Renamed");
    EXPECT_EQ(explorer.ItemText(child), "Renamed");

    Scene::Get().DeleteNode(child);
    EXPECT_EQ(explorer.RowOf(child), -1);
    // Its child moved to the root and shows there.
    ASSERT_GE(explorer.RowOf(grandchild), 0);
    EXPECT_EQ(ShownParent(explorer, grandchild), nullptr);

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());
    ASSERT_GE(explorer.RowOf(child), 0);
    EXPECT_EQ(explorer.ItemText(child), "Renamed");
    EXPECT_EQ(ShownParent(explorer, child), parent);
    explorer.Expand(child);
    ASSERT_GE(explorer.RowOf(grandchild), 0);
    EXPECT_EQ(ShownParent(explorer, grandchild), child);

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());  // the rename
    EXPECT_EQ(explorer.ItemText(child), "Child");
}

TEST_F(AppTest, ExplorerShowsLinksStatesAndSelection) {
    scenehost::SceneExplorer& explorer = Main().Explorer();
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    ASSERT_TRUE(Scene::Get().Link(b, a));
    EXPECT_EQ(ShownParent(explorer, b), a);
    Scene::Get().Unlink(b);
    EXPECT_EQ(ShownParent(explorer, b), nullptr);
    EXPECT_GE(explorer.RowOf(b), 0);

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
        PostClick(tree, LabelCentre(explorer, step.node), step.keys);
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
    PostClick(tree, LabelCentre(explorer, c), MK_SHIFT);
    Pump();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"C"});
    PostClick(tree, LabelCentre(explorer, a), MK_SHIFT);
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
    // Opened while the chain grew: rows only down to the depth that opens by itself.
    EXPECT_LE(explorer.RowCount(), 17u);
    EXPECT_LE(explorer.OpenCount(), 16u);
    explorer.Rebuild();
    EXPECT_EQ(explorer.RowCount(), 3u);   // the open levels only
    EXPECT_EQ(explorer.OpenCount(), 2u);
    EXPECT_EQ(explorer.RowOf(node), -1);

    // A scene replaced behind the document's back: the explorer shows the new one.
    Scene::Get().Reset();
    HostNode* fresh = Make("Fresh");
    Pump();
    EXPECT_EQ(explorer.RowOf(fresh), 0);
    EXPECT_EQ(explorer.RowCount(), 1u);
    EXPECT_EQ(explorer.OpenCount(), 0u);
}

namespace {

// The middle of a branch's button.
POINT ButtonOf(scenehost::SceneExplorer& explorer, HostNode* node) {
    RECT button{};
    if (!explorer.ButtonRect(node, &button)) return {-1, -1};
    return {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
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
    ASSERT_GE(explorer.RowOf(folded), 0);
    ASSERT_FALSE(explorer.IsOpen(folded));
    const struct {
        const char* what;
        std::function<void()> act;
        bool expanded;
    } steps[] = {
        {"open", [&] { PostClick(tree, ButtonOf(explorer, folded)); }, true},
        {"close", [&] { PostClick(tree, ButtonOf(explorer, folded)); }, false},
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
        EXPECT_EQ(explorer.IsOpen(folded), step.expanded) << step.what;
        DestroyWindow(cover);
        Pump();
        UpdateWindow(tree);
        EXPECT_EQ(ClientPixels(tree, false), ClientPixels(tree, true)) << step.what;
    }
}
