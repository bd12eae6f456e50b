// Edits over many nodes from the host's menus: the busy cursor and the progress bar show
// while they run, a command asked for meanwhile waits for the running one, and an edit, an
// undo or a redo that fails half-way is reported and leaves the scene, its history and the
// diagram view (the real plug-in's, shown) as they were before it.
#include "AppFixture.h"

#include "automation/Automation.h"
#include "commands/HostCommands.h"
#include "commands/SceneEdits.h"
#include "hostcore/Undo.h"
#include "QuilloIds.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace apptest;
using namespace scenehost;
using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

namespace {

// Looks at the application while a scene edit runs: at each node leaving or joining.
class DuringEdit : public hostcore::SceneWatcher {
public:
    explicit DuringEdit(MainWindow& main) : main_(main) { Scene::Get().AddWatcher(this); }
    ~DuringEdit() { Scene::Get().RemoveWatcher(this); }
    DuringEdit(const DuringEdit&) = delete;
    DuringEdit& operator=(const DuringEdit&) = delete;
    void ChildJoined(HostNode*, HostNode*) override { Look(); }
    void NodeLeaving(HostNode*) override { Look(); }

    int looks = 0;
    int busy = 0;
    int progress = 0;

private:
    void Look() {
        // Every 16th node: asking for the cursor is a round trip to the window server.
        if (++seen_ % 16 != 1) return;
        ++looks;
        if (GetCursor() == wait_) ++busy;
        if (main_.ProgressBar()) ++progress;
    }
    const HCURSOR wait_ = LoadCursorA(nullptr, IDC_WAIT);
    int seen_ = 0;
    MainWindow& main_;
};

std::vector<HostNode*> MakeParentsWithChildren(int parents) {
    Scene& scene = Scene::Get();
    scene.SetUndoRecording(false);
    std::vector<HostNode*> made;
    for (int i = 0; i < parents; ++i) {
        made.push_back(scene.CreateNode(NodeKind::Helper, "P" + std::to_string(i)));
        scene.CreateNode(NodeKind::Geometry, "K" + std::to_string(i), made.back());
    }
    scene.SetUndoRecording(true);
    return made;
}

}  // namespace

TEST_F(AppTest, AnEditOfManyNodesShowsTheBusyCursorAndItsProgress) {
    const std::vector<HostNode*> parents = MakeParentsWithChildren(static_cast<int>(kProgressNodes));
    Scene::Get().Select(parents, true);
    Pump();
    struct Step {
        const char* what;
        UINT id;
    };
    for (const Step& step : {Step{"delete", IDM_EDIT_DELETE}, Step{"undo", IDM_EDIT_UNDO}, Step{"redo", IDM_EDIT_REDO}}) {
        DuringEdit during(Main());
        Command(step.id);
        EXPECT_GT(during.looks, 0) << step.what;
        EXPECT_EQ(during.busy, during.looks) << step.what << ": the busy cursor all along";
        EXPECT_GT(during.progress, during.looks / 2) << step.what << ": the progress bar";
        EXPECT_EQ(Main().ProgressBar(), nullptr) << step.what << ": gone at the end";
        EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_WAIT)) << step.what;
    }
    EXPECT_FALSE(Scene::Get().Contains(parents.front()));
    // A small edit shows no progress bar.
    HostNode* one = Make("One");
    Scene::Get().Select({one}, true);
    DuringEdit during(Main());
    Command(IDM_EDIT_DELETE);
    EXPECT_GT(during.looks, 0);
    EXPECT_EQ(during.progress, 0);
}

namespace {

// A window of the host's thread standing for a plug-in's view: it counts its paints.
LRESULT CALLBACK CountingViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class CountingView {
public:
    CountingView() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = CountingViewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LongEditCountingView";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&paints));
    }
    ~CountingView() { DestroyWindow(window_); }
    CountingView(const CountingView&) = delete;
    CountingView& operator=(const CountingView&) = delete;
    HWND Window() const { return window_; }
    int paints = 0;

private:
    HWND window_ = nullptr;
};

// Counts, at each node an edit takes, whether the status bar and a view still wait to be painted.
class StatusDuringEdit : public DuringEdit {
public:
    StatusDuringEdit(MainWindow& main, const CountingView& view) : DuringEdit(main), main_(main), view_(view) {}
    void ChildJoined(HostNode* a, HostNode* b) override { Look(); DuringEdit::ChildJoined(a, b); }
    void NodeLeaving(HostNode* n) override { Look(); DuringEdit::NodeLeaving(n); }

    int statusUnpainted = 0;
    int viewPaints = 0;

private:
    void Look() {
        viewPaints = view_.paints;
        // Every 16th node, as the base looks (each question is a round trip to the window server);
        // once the progress shows (the first show paints the bar as it is made).
        if (++seen_ % 16 != 1) return;
        HWND bar = main_.ProgressBar();
        if (bar && (GetUpdateRect(main_.StatusBar(), nullptr, FALSE) || GetUpdateRect(bar, nullptr, FALSE)))
            ++statusUnpainted;
    }
    MainWindow& main_;
    const CountingView& view_;
    int seen_ = 0;
};

}  // namespace

// The host paints its own progress display while an edit runs; a plug-in's window waiting
// for a paint gets it once, when the edit is over (not in the middle of the burst).
TEST_F(AppTest, AnEditOfManyNodesPaintsTheProgressDisplayAndNoOtherWindow) {
    const std::vector<HostNode*> parents = MakeParentsWithChildren(static_cast<int>(kProgressNodes));
    Scene::Get().Select(parents, true);
    CountingView view;
    Pump();
    InvalidateRect(view.Window(), nullptr, FALSE);
    const int before = view.paints;
    StatusDuringEdit during(Main(), view);
    SendMessageA(app->MainWindowHandle(), WM_COMMAND, MAKEWPARAM(IDM_EDIT_DELETE, 0), 0);
    EXPECT_GT(during.progress, 0);
    EXPECT_EQ(during.statusUnpainted, 0) << "the status bar painted at each show";
    EXPECT_EQ(during.viewPaints, before) << "the view waits for the end of the edit";
    Pump();
    EXPECT_GT(view.paints, before) << "and is painted then";
}

// The group's name prompt is open (the command runs in its modal loop) when Edit > Delete
// is asked for: the delete waits, then takes the new group, which is selected.
TEST_F(AppTest, ACommandAskedForWhileOneRunsWaitsForIt) {
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    Scene::Get().Select({a, b}, true);
    ModalAnswer answer("Group", [this](HWND dialog) {
        SendMessageA(app->MainWindowHandle(), WM_COMMAND, MAKEWPARAM(IDM_EDIT_DELETE, 0), 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(app->MainWindowHandle(), WM_COMMAND, MAKEWPARAM(IDM_GROUP_GROUP, 0), 0);
    ASSERT_TRUE(answer.Answered());
    const std::vector<std::string> grouped{"Group"};
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Group");
    HostNode* head = a->Parent();
    ASSERT_TRUE(head->GroupHead());
    EXPECT_TRUE(Scene::Get().Contains(head)) << "the delete waits for the group";
    Pump();
    EXPECT_EQ(hostcore::UndoManager::Get().UndoLabels().back(), "Delete");
    EXPECT_FALSE(Scene::Get().Contains(head));
    EXPECT_TRUE(Scene::Get().Contains(a));
}

namespace {

// The fixture with the real plug-ins (the diagram's among them) and the diagram shown.
class ViewShownTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app.reset();
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string dir(path);
        AppOptions options;
        options.pluginsDir = dir.substr(0, dir.find_last_of("\\/")) + "\\plugins";
        options.logPath = logPath;
        options.quitOnClose = false;
        app = std::make_unique<Application>(options);
        std::string error;
        ASSERT_TRUE(app->Start(&error)) << error;
        ASSERT_EQ(Script("utility show"), 0);
    }
    // The plug-in traces every error its procedures caught into the host's log.
    void TearDown() override {
        if (app) {
            const std::string log = LogText();
            EXPECT_EQ(log.find(QUILLO_CAUGHT_MARKER), std::string::npos) << "errors caught in the plug-in's procedures";
        }
        AppTest::TearDown();
    }

    int Script(const std::string& line) { return automation::RunScriptText(*app, "test", line + "\n", false); }

    // The dump of the scene and its history, without the count of hold calls (a cancelled
    // hold is one more); and of the view, every box with its place, its flags, its parent and
    // its children in order, allNodes, the selection and the windows out of the diagram in
    // their order.
    // exactView false: each box's name, flags and parent only, in the order of names. The host
    // tells a plug-in nothing of an undo or redo it takes back half-way, so the diagram
    // follows the replay back as any edit (boxes coming back are listed after their siblings
    // and placed beside their parents); a cancelled hold it puts back whole.
    std::string Dump(bool exactView = true) {
        const std::string path = TempPath("failed-edit-dump.json");
        EXPECT_EQ(Script("dump " + path), 0);
        std::string text = ReadFile(path);
        DeleteFileA(path.c_str());
        const size_t at = text.find("\"holdCalls\"");
        if (at != std::string::npos) text.erase(at, text.find('}', at) + 1 - at);
        const std::string scene = text.substr(0, text.find("\"client\""));
        const size_t from = text.find("\"allNodes\"");
        const size_t to = text.find("\"liveWindows\"", from);
        EXPECT_NE(from, std::string::npos);
        EXPECT_NE(to, std::string::npos);
        const std::string view = from == std::string::npos ? "" : text.substr(from, to - from);
        return scene + "\nview:\n" + (exactView ? view : BoxesByName(view));
    }

    static std::string BoxesByName(const std::string& view) {
        std::vector<std::string> boxes;
        std::string current;
        for (size_t line = 0; line < view.size();) {
            const size_t end = std::min(view.find('\n', line), view.size());
            const std::string l = view.substr(line, end - line);
            for (const char* key : {"\"name\"", "\"selected\"", "\"collapsed\"", "\"orphan\"", "\"removed\"", "\"parent\""})
                if (l.find(key) != std::string::npos) current += l.substr(l.find(key));
            if (l.find("\"parent\"") != std::string::npos) {
                boxes.push_back(current);
                current.clear();
            }
            line = end + 1;
        }
        std::sort(boxes.begin(), boxes.end());
        std::string out;
        for (const std::string& b : boxes) out += b + "\n";
        return out;
    }
};

}  // namespace

TEST_F(ViewShownTest, AnEditThatFailsHalfWayIsReportedAndLeavesTheSceneAndTheViewAsTheyWere) {
    std::vector<HostNode*> parents = MakeParentsWithChildren(8);
    Scene::Get().Link(parents[2], parents[1]);
    Pump();
    struct Case {
        const char* what;
        UINT id;
        bool undoneFirst;  // the delete is made (and for a redo undone) before the failing step
        const char* failure;
    };
    const Case cases[] = {
        {"delete", IDM_EDIT_DELETE, false, "Delete failed: there is not enough memory. The scene is as it was before."},
        {"hide", IDM_EDIT_HIDE, false, "Hide failed: there is not enough memory. The scene is as it was before."},
        {"undo", IDM_EDIT_UNDO, false, "Undo failed: there is not enough memory. The scene is as it was before."},
        {"redo", IDM_EDIT_REDO, true, "Redo failed: there is not enough memory. The scene is as it was before."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Get().ClearSelection();
        Scene::Get().Select(std::vector<HostNode*>(parents.begin(), parents.begin() + 5), true);
        Pump();
        if (c.id == IDM_EDIT_UNDO || c.id == IDM_EDIT_REDO) {
            Command(IDM_EDIT_DELETE);
            if (c.undoneFirst) Command(IDM_EDIT_UNDO);
            Pump();
        }
        // A cancelled hold gives the diagram back as it was: every box where it was, every
        // table in its order.
        const bool exactView = c.id != IDM_EDIT_UNDO && c.id != IDM_EDIT_REDO;
        const std::string before = Dump(exactView);
        ModalAnswer told("scenehost", ModalAnswer::Press(IDOK));
        Scene::Get().FailAfterSteps(3);
        Command(c.id);
        Scene::Get().FailAfterSteps(0);
        Pump();
        ASSERT_TRUE(told.Answered());
        EXPECT_EQ(told.Text(), c.failure);
        EXPECT_NE(LogText().find(c.failure), std::string::npos);
        EXPECT_EQ(Dump(exactView), before);
        // And the history goes on from there.
        if (c.id == IDM_EDIT_REDO) Command(IDM_EDIT_REDO);
        if (c.id == IDM_EDIT_UNDO || c.id == IDM_EDIT_REDO) Command(IDM_EDIT_UNDO);
        Pump();
        for (HostNode* p : parents) EXPECT_TRUE(Scene::Get().Contains(p));
    }
}
