// scenehost with large scenes: the explorer matches the scene through random edits at depth
// (checked against the scene itself after every step), the viewport pane paints only what
// it shows, and a million-node glTF file opens and a new scene follows with their progress
// in the status bar, ending full and removed.
#include "AppFixture.h"

#include "commands/HostCommands.h"
#include "explorer/SceneExplorer.h"
#include "hostcore/Undo.h"

#include <commctrl.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>

using namespace apptest;
using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

namespace {

std::string Label(HostNode* node) {
    std::string text = node->Name();
    if (node->IsHiddenFlag()) text += " (hidden)";
    if (node->IsFrozenFlag()) text += " (frozen)";
    return text;
}

// The rows against the scene: the scene's nodes in pre-order below the open branches,
// each with its depth and label; every open branch is a node of the scene with children.
void ExpectExplorerMatchesScene(scenehost::SceneExplorer& explorer, const std::string& step) {
    std::vector<scenehost::SceneExplorerRows::Row> expected;
    std::vector<std::pair<HostNode*, int>> pending;
    const std::vector<HostNode*>& top = Scene::Get().Root()->Children();
    for (auto it = top.rbegin(); it != top.rend(); ++it) pending.emplace_back(*it, 0);
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        expected.push_back({node, depth});
        if (!explorer.IsOpen(node)) continue;
        const std::vector<HostNode*>& children = node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, depth + 1);
    }
    const std::vector<scenehost::SceneExplorerRows::Row> rows = explorer.Rows();
    ASSERT_EQ(rows.size(), expected.size()) << step;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].node, expected[i].node) << step << ": row " << i;
        ASSERT_EQ(rows[i].depth, expected[i].depth) << step << ": row " << i;
        ASSERT_EQ(explorer.ItemText(rows[i].node), Label(rows[i].node)) << step << ": row " << i;
    }
}

size_t TopLevelRows(scenehost::SceneExplorer& explorer) {
    size_t n = 0;
    for (const auto& row : explorer.Rows()) n += row.depth == 0 ? 1 : 0;
    return n;
}

// A scene with a wide parent, a deep chain and a bushy part: 6,000 nodes.
void MakeLargeScene() {
    Scene& scene = Scene::Get();
    scene.SetUndoRecording(false);
    HostNode* wide = scene.CreateNode(NodeKind::Helper, "Wide");
    for (int i = 0; i < 1000; ++i) scene.CreateNode(NodeKind::Geometry, "W" + std::to_string(i), wide);
    HostNode* link = scene.CreateNode(NodeKind::Helper, "Chain");
    for (int i = 0; i < 3000; ++i) link = scene.CreateNode(NodeKind::Geometry, "C" + std::to_string(i), link);
    std::vector<HostNode*> bush{scene.CreateNode(NodeKind::Helper, "Bush")};
    for (int i = 0; bush.size() < 2000; ++i)
        bush.push_back(scene.CreateNode(NodeKind::Light, "B" + std::to_string(i), bush[i / 4]));
    scene.SetUndoRecording(true);
}

HostNode* Pick(std::mt19937& rng, const std::vector<HostNode*>& nodes) { return nodes[rng() % nodes.size()]; }

}  // namespace

// Thousands of top-level items leaving at once (an undone delete of many parents takes
// their children back from the top level) remake the items; the branches that were open
// stay open.
TEST_F(AppTest, AMassDepartureFromTheTopLevelKeepsTheOpenBranches) {
    Scene& scene = Scene::Get();
    scene.SetUndoRecording(false);
    std::vector<HostNode*> parents;
    for (int i = 0; i < 5000; ++i) {
        parents.push_back(scene.CreateNode(NodeKind::Helper, "P" + std::to_string(i)));
        scene.CreateNode(NodeKind::Geometry, "K" + std::to_string(i), parents.back());
    }
    HostNode* keep = scene.CreateNode(NodeKind::Helper, "Keep");
    HostNode* kept = scene.CreateNode(NodeKind::Helper, "Kept", keep);
    scene.CreateNode(NodeKind::Geometry, "Leaf", kept);
    HostNode* shut = scene.CreateNode(NodeKind::Helper, "Shut");
    scene.CreateNode(NodeKind::Geometry, "Inside", shut);
    scene.SetUndoRecording(true);
    scenehost::SceneExplorer& explorer = Main().Explorer();
    explorer.Rebuild();
    Pump();
    ASSERT_TRUE(explorer.Expand(keep));
    ASSERT_TRUE(explorer.Expand(kept));
    ASSERT_TRUE(explorer.Expand(shut));
    explorer.Collapse(shut);  // filled in, then closed
    scene.Select(parents, true);
    Command(scenehost::IDM_EDIT_DELETE);
    Pump();
    ExpectExplorerMatchesScene(explorer, "deleted");
    EXPECT_EQ(TopLevelRows(explorer), 5002u);
    Command(scenehost::IDM_EDIT_UNDO);
    Pump();
    ExpectExplorerMatchesScene(explorer, "undone");
    for (HostNode* open : {keep, kept}) {
        EXPECT_GE(explorer.RowOf(open), 0) << open->Name();
        EXPECT_TRUE(explorer.IsOpen(open)) << open->Name() << " is open";
        EXPECT_GE(explorer.RowOf(open->Children().front()), 0) << open->Name() << "'s child shows";
    }
    EXPECT_GE(explorer.RowOf(shut), 0);
    EXPECT_FALSE(explorer.IsOpen(shut)) << "Shut stays closed";
    EXPECT_EQ(explorer.RowOf(shut->Children().front()), -1);
}

TEST_F(AppTest, TheExplorerMatchesALargeSceneThroughEditsAtDepth) {
    MakeLargeScene();
    scenehost::SceneExplorer& explorer = Main().Explorer();
    explorer.Rebuild();
    Pump();
    ExpectExplorerMatchesScene(explorer, "built");
    // Open the chain a hundred and fifty levels down, so the edits meet items at depth.
    HostNode* deep = Scene::Get().FindByName("Chain");
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(explorer.Expand(deep));
        deep = deep->Children().front();
    }
    ExpectExplorerMatchesScene(explorer, "opened");

    struct Edit {
        const char* what;
        std::function<void(HostNode*, HostNode*)> apply;
    };
    int renamed = 0;
    const Edit edits[] = {
        {"expand", [&](HostNode* a, HostNode*) { explorer.Expand(a); }},
        {"collapse", [&](HostNode* a, HostNode*) { explorer.Collapse(a); }},
        {"rename", [&](HostNode* a, HostNode*) { Scene::Get().Rename(a, "R" + std::to_string(renamed++)); }},
        {"delete", [](HostNode* a, HostNode*) { Scene::Get().DeleteNode(a); }},
        {"link", [](HostNode* a, HostNode* b) { Scene::Get().Link(a, b); }},
        {"unlink", [](HostNode* a, HostNode*) { Scene::Get().Unlink(a); }},
        {"undo", [](HostNode*, HostNode*) { hostcore::UndoManager::Get().Undo(); }},
        {"redo", [](HostNode*, HostNode*) { hostcore::UndoManager::Get().Redo(); }},
        {"select", [](HostNode* a, HostNode* b) { Scene::Get().Select({a, b}, !a->IsSelected()); }},
        {"hide", [](HostNode* a, HostNode*) { Scene::Get().SetHidden(a, !a->IsHiddenFlag()); }},
        {"freeze", [](HostNode* a, HostNode*) { Scene::Get().SetFrozen(a, !a->IsFrozenFlag()); }},
    };
    std::mt19937 rng(1313);
    const std::vector<HostNode*> all = Scene::Get().PreOrder();
    for (int step = 0; step < 150; ++step) {
        std::vector<HostNode*> live = Scene::Get().PreOrder();
        live.erase(live.begin());  // the root
        HostNode* a = Pick(rng, live);
        HostNode* b = Pick(rng, live);
        const Edit& edit = edits[rng() % (sizeof edits / sizeof edits[0])];
        const std::string what = std::string(edit.what) + " " + a->Name() + " " + b->Name();
        edit.apply(a, b);
        Pump();
        ExpectExplorerMatchesScene(explorer, "step " + std::to_string(step) + " (" + what + ")");
        if (HasFatalFailure()) return;
    }
    // Everything undone: the first scene, shown as it was.
    while (hostcore::UndoManager::Get().Undo()) continue;
    Pump();
    ExpectExplorerMatchesScene(explorer, "all undone");
    EXPECT_EQ(Scene::Get().PreOrder(), all);
}

TEST_F(AppTest, TheViewportPaintsOnlyWhatItShows) {
    HWND viewport = Main().Viewport().Window();
    Scene& scene = Scene::Get();
    scene.SetUndoRecording(false);
    size_t visited[2] = {};
    for (size_t& seen : visited) {
        for (int i = 0; i < 20000; ++i) scene.CreateNode(NodeKind::Geometry, "Box" + std::to_string(i));
        InvalidateRect(viewport, nullptr, FALSE);
        UpdateWindow(viewport);
        seen = Main().Viewport().LastPaintVisited();
    }
    scene.SetUndoRecording(true);
    EXPECT_GT(visited[0], 10u);
    EXPECT_LT(visited[0], 2000u);
    EXPECT_EQ(visited[1], visited[0]);  // twice the scene, the same work
}

namespace {

// Records what the progress bars of this thread are told, and whether they went.
class ProgressWatch {
public:
    ProgressWatch() {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &ProgressWatch::Hook, nullptr, GetCurrentThreadId());
    }
    ~ProgressWatch() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    int updates = 0;
    int highest = -1;
    int atRemoval = -1;  // the last position a bar had when it went
    int removed = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && current_) current_->Heard(*reinterpret_cast<CWPSTRUCT*>(lParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void Heard(const CWPSTRUCT& message) {
        if (testkit::ClassOf(message.hwnd) != PROGRESS_CLASSA) return;
        if (message.message == PBM_SETPOS) {
            ++updates;
            last_ = static_cast<int>(message.wParam);
            if (last_ > highest) highest = last_;
        } else if (message.message == WM_DESTROY) {
            ++removed;
            atRemoval = last_;
        }
    }

    static ProgressWatch* current_;
    HHOOK hook_ = nullptr;
    int last_ = -1;
};

ProgressWatch* ProgressWatch::current_ = nullptr;

// A glTF document of count nodes: groups of fifty at the top, each a chain of ten with
// the rest hung under its head.
void WriteLargeGltf(const std::string& path, int count) {
    std::ofstream out(path, std::ios::binary);
    out << "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[";
    char text[96];
    for (int i = 0; i < count; ++i) {
        const int head = i - i % 50, inGroup = i % 50;
        out << (i ? "," : "") << "{\"name\":\"N" << i << "\"";
        if (inGroup < 9 && i + 1 < count) {
            std::snprintf(text, sizeof text, ",\"children\":[%d", i + 1);
            out << text;
            if (inGroup == 0)
                for (int c = head + 10; c < head + 50 && c < count; ++c) out << "," << c;
            out << "]";
        }
        out << "}";
    }
    out << "]}";
}

}  // namespace

TEST_F(AppTest, AMillionNodeGltfOpensAndANewSceneFollowsWithTheirProgressShown) {
    const std::string path = TempPath("million.gltf");
    WriteLargeGltf(path, 1000000);
    std::string error;
    {
        ProgressWatch watch;
        ASSERT_TRUE(app->LoadScene(path, false, &error)) << error;
        EXPECT_GT(watch.updates, 3);
        EXPECT_EQ(watch.highest, 1000);
        EXPECT_EQ(watch.removed, 1);
        EXPECT_EQ(watch.atRemoval, 1000);
    }
    DeleteFileA(path.c_str());
    EXPECT_EQ(Scene::Get().NodeCount(), 1000001u);
    EXPECT_EQ(Main().ProgressBar(), nullptr);
    EXPECT_EQ(Main().Explorer().RowCount(), 20000u);  // the top level only
    char status[256] = "";
    SendMessageA(Main().StatusBar(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status));
    EXPECT_EQ(std::string(status).rfind("Loaded scenehost-app-", 0), 0u) << status;
    EXPECT_NE(std::string(status).find("million.gltf: 1000000 nodes in "), std::string::npos) << status;
    EXPECT_NE(LogText().find("million.gltf: 1000000 nodes in "), std::string::npos);

    ASSERT_TRUE(app->NewScene(false));
    EXPECT_EQ(Scene::Get().NodeCount(), 1u);
    EXPECT_EQ(Main().Explorer().RowCount(), 0u);
    EXPECT_NE(LogText().find("new scene in "), std::string::npos);
}
