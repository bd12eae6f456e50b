// scenehost_bench: times the host application's document operations and its menu edits on
// one scene, each run as a user's command is (the menu command or script line, then the
// messages it left: the panes catching up), in a started application with the plug-ins
// loaded; start-up is not timed. Prints its figures and checks that each step did what it
// should; a step that did not makes the program end with code 1.
//
//   scenehost_bench SCENE.gltf [--view] [--json] [--dump] [--log FILE] [--profile FILE]
//
// The glTF is loaded, everything selected and deselected from the Edit menu, saved in the
// native format beside it (SCENE.bench.json), dropped with `new` and the native file
// loaded. Then the same tenth of the scene (every tenth node in pre-order, nodes with
// children among them) is, from the host's menus: deleted, the delete undone, redone and
// undone again; linked to one other node (Edit > Link to..., the first top-level node)
// and that undone; grouped (Group > Group...) and that undone; hidden and that undone.
// Last, Edit > Select All and Edit > Delete take every node, and that is undone; the
// scene is dumped (--dump) and dropped. --view shows the diagram before the first load,
// so the plug-in follows every operation. --json prints one JSON object of the figures
// (seconds) after the lines. --profile samples the main thread (bench/SamplingProfiler.h)
// and writes the samples, by step, for bench/profile_report.py.
#include "Application.h"
#include "automation/Automation.h"
#include "commands/HostCommands.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "windows/resource.h"

#include "BenchSupport.h"
#include "SamplingProfiler.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using bench::HeapBytesInUse;
using bench::Now;
using hostcore::HostNode;
using hostcore::Scene;

std::string ExecutableDir() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/"));
}

std::string WithoutExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

struct Options {
    std::string scene;
    std::string logPath;
    std::string profilePath;
    bool view = false;
    bool dump = false;
    bool json = false;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--view") == 0)
            options->view = true;
        else if (std::strcmp(argv[i], "--dump") == 0)
            options->dump = true;
        else if (std::strcmp(argv[i], "--json") == 0)
            options->json = true;
        else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc)
            options->logPath = argv[++i];
        else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            options->profilePath = argv[++i];
        else if (argv[i][0] != '-' && options->scene.empty())
            options->scene = argv[i];
        else
            return false;
    }
    return !options->scene.empty();
}

// Answers the next dialog with the given caption as a user would, from inside its modal
// loop: a thread-local CBT hook meets the dialog as it activates.
class DialogAnswer {
public:
    DialogAnswer(const char* caption, std::function<void(HWND)> act) : caption_(caption), act_(std::move(act)) {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, &DialogAnswer::Hook, nullptr, GetCurrentThreadId());
    }
    ~DialogAnswer() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    bool Answered() const { return answered_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current_ && !current_->answered_) {
            HWND window = reinterpret_cast<HWND>(wParam);
            char caption[256] = "";
            GetWindowTextA(window, caption, sizeof caption);
            if (current_->caption_ == caption) {
                current_->answered_ = true;
                current_->act_(window);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static DialogAnswer* current_;
    std::string caption_;
    std::function<void(HWND)> act_;
    HHOOK hook_ = nullptr;
    bool answered_ = false;
};

DialogAnswer* DialogAnswer::current_ = nullptr;

class Bench {
public:
    Bench(scenehost::Application& app, const Options& options) : app_(app), options_(options) {}

    int Run();

private:
    // Times one step; check says whether it did what it should (and is not timed).
    bool Step(const char* label, const char* key, const std::function<bool()>& act,
              const std::function<bool()>& check = nullptr);
    bool Line(const char* label, const char* key, const std::string& line);
    bool Menu(const char* label, const char* key, UINT id, const std::function<bool()>& check = nullptr);
    bool Fail(const char* label, const char* why);
    void Figure(const char* key, double value) { figures_.emplace_back(key, value); }
    void PrintJson() const;
    int Finish(int code);

    bool EditsOfATenth();
    void Pick();
    void SelectPicked();
    bool PickedAreSelected() const;
    bool LiveCountIs(size_t count) const { return Scene::Get().NodeCount() == count; }

    scenehost::Application& app_;
    const Options& options_;
    bench::SamplingProfiler profiler_;
    std::vector<std::pair<const char*, double>> figures_;
    std::vector<HostNode*> picked_;
    size_t sceneCount_ = 0;  // nodes of the loaded scene, the root included
    bool failed_ = false;
};

bool Bench::Fail(const char* label, const char* why) {
    std::printf("%-28s FAILED: %s\n", label, why);
    std::fflush(stdout);
    failed_ = true;
    return false;
}

bool Bench::Step(const char* label, const char* key, const std::function<bool()>& act,
                 const std::function<bool()>& check) {
    profiler_.SetPhase(key);
    const double start = Now();
    const bool done = act();
    app_.ProcessPendingMessages();
    const double seconds = Now() - start;
    profiler_.SetPhase(nullptr);
    if (!done) return Fail(label, "the command reported a failure");
    if (check && !check()) return Fail(label, "the scene is not as the step should leave it");
    std::printf("%-28s %8.3f s\n", label, seconds);
    std::fflush(stdout);
    Figure(key, seconds);
    return true;
}

bool Bench::Line(const char* label, const char* key, const std::string& line) {
    return Step(label, key,
                [&] { return scenehost::automation::RunScriptText(app_, "bench", line + "\n", false) == 0; });
}

bool Bench::Menu(const char* label, const char* key, UINT id, const std::function<bool()>& check) {
    return Step(
        label, key,
        [&] {
            SendMessageA(app_.MainWindowHandle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
            return true;
        },
        check);
}

// A tenth of the scene, nodes with children among them, as a user's pick would be.
void Bench::Pick() {
    picked_.clear();
    size_t index = 0;
    for (HostNode* n : Scene::Get().PreOrder())
        if (n != Scene::Get().Root() && index++ % 10 == 5) picked_.push_back(n);
}

void Bench::SelectPicked() {
    Scene::Get().ClearSelection();
    Scene::Get().Select(picked_, true);
    app_.ProcessPendingMessages();
}

bool Bench::PickedAreSelected() const {
    if (Scene::Get().SelectionCount() != picked_.size()) return false;
    for (HostNode* n : picked_)
        if (!n->IsSelected()) return false;
    return true;
}

bool Bench::EditsOfATenth() {
    using namespace scenehost;
    hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    Pick();
    SelectPicked();
    std::printf("%-28s %8zu nodes\n", "picked (every tenth)", picked_.size());
    Figure("picked", static_cast<double>(picked_.size()));
    const size_t withoutPicked = sceneCount_ - picked_.size();
    const size_t entries = undo.UndoLabels().size();
    auto oneEntryMore = [&undo, entries] { return undo.UndoLabels().size() == entries + 1; };
    auto back = [&] { return LiveCountIs(sceneCount_) && undo.UndoLabels().size() == entries; };

    if (!Menu("Edit > Delete", "delete_s", IDM_EDIT_DELETE, [&] { return LiveCountIs(withoutPicked) && oneEntryMore(); }))
        return false;
    if (!Menu("Edit > Undo (delete)", "undo_s", IDM_EDIT_UNDO, [&] { return back() && PickedAreSelected(); }))
        return false;
    if (!Menu("Edit > Redo (delete)", "redo_s", IDM_EDIT_REDO, [&] { return LiveCountIs(withoutPicked) && oneEntryMore(); }))
        return false;
    if (!Menu("Edit > Undo (delete again)", "undo_again_s", IDM_EDIT_UNDO, back)) return false;

    // The new parent: the first top-level node, the first item of the list after the root.
    HostNode* parent = Scene::Get().Root()->Children().front();
    SelectPicked();
    auto linked = [&] {
        for (HostNode* n : picked_)
            if (n != parent && n->Parent() != parent) return false;
        return oneEntryMore();
    };
    {
        DialogAnswer answer("Link to", [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_PICK_LIST, LB_SETCURSEL, 1, 0);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        if (!Menu("Edit > Link to... (one)", "link_s", IDM_EDIT_LINK, [&] { return answer.Answered() && linked(); }))
            return false;
    }
    if (!Menu("Edit > Undo (link)", "link_undo_s", IDM_EDIT_UNDO, back)) return false;

    SelectPicked();
    size_t groupedBefore = 0;
    {
        DialogAnswer answer("Group", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); });
        auto grouped = [&] {
            const std::vector<HostNode*> selection = Scene::Get().Selection();
            if (!answer.Answered() || selection.size() != 1 || !selection.front()->GroupHead()) return false;
            groupedBefore = selection.front()->Children().size();
            return LiveCountIs(sceneCount_ + 1) && oneEntryMore();
        };
        if (!Menu("Group > Group...", "group_s", IDM_GROUP_GROUP, grouped)) return false;
    }
    std::printf("%-28s %8zu nodes in the group\n", "", groupedBefore);
    if (!Menu("Edit > Undo (group)", "group_undo_s", IDM_EDIT_UNDO, back)) return false;

    SelectPicked();
    auto hidden = [&] {
        for (HostNode* n : picked_)
            if (!n->IsHiddenFlag()) return false;
        return oneEntryMore();
    };
    if (!Menu("Edit > Hide", "hide_s", IDM_EDIT_HIDE, hidden)) return false;
    auto shown = [&] {
        for (HostNode* n : picked_)
            if (n->IsHiddenFlag()) return false;
        return back();
    };
    if (!Menu("Edit > Undo (hide)", "hide_undo_s", IDM_EDIT_UNDO, shown)) return false;

    Scene::Get().ClearSelection();
    app_.ProcessPendingMessages();
    if (!Menu("Edit > Select All", "select_all_s", IDM_EDIT_SELECT_ALL,
              [&] { return Scene::Get().SelectionCount() == sceneCount_ - 1; }))
        return false;
    if (!Menu("Edit > Delete (all)", "delete_all_s", IDM_EDIT_DELETE, [&] { return LiveCountIs(1) && oneEntryMore(); }))
        return false;
    if (!Menu("Edit > Undo (delete all)", "undo_all_s", IDM_EDIT_UNDO,
              [&] { return back() && Scene::Get().SelectionCount() == sceneCount_ - 1; }))
        return false;
    return true;
}

void Bench::PrintJson() const {
    std::printf("{\"scene\": \"");
    for (char c : options_.scene) {
        if (c == '\\' || c == '"') std::putchar('\\');
        std::putchar(c);
    }
    std::printf("\", \"view\": %s, \"ok\": %s", options_.view ? "true" : "false", failed_ ? "false" : "true");
    for (const auto& [key, value] : figures_) std::printf(", \"%s\": %.6g", key, value);
    std::printf("}\n");
}

int Bench::Finish(int code) {
    if (failed_) code = 1;
    // The process is ended without unwinding: the log's buffer goes to the file first.
    app_.Log().Close();
    if (options_.json) PrintJson();
    profiler_.Stop();
    if (!options_.profilePath.empty()) {
        if (profiler_.Write(options_.profilePath))
            std::printf("%-28s %8zu samples in %s\n", "profile", profiler_.SampleCount(), options_.profilePath.c_str());
        else
            std::printf("the profile could not be written to %s\n", options_.profilePath.c_str());
    }
    std::fflush(stdout);
    return code;
}

int Bench::Run() {
    using namespace scenehost;
    if (!options_.profilePath.empty() && !profiler_.Start()) std::printf("the profiler did not start\n");
    if (options_.view && !Line("show the view", "show_view_s", "utility show")) return Finish(1);
    if (!Line("new (empty scene)", "new_empty_s", "new")) return Finish(1);

    const std::string native = WithoutExtension(options_.scene) + ".bench.json";
    const long long heapEmpty = HeapBytesInUse();
    if (!Line("load glTF", "load_gltf_s", "load " + options_.scene)) return Finish(1);
    const long long heapLoaded = HeapBytesInUse();
    sceneCount_ = Scene::Get().NodeCount();
    const double nodes = static_cast<double>(sceneCount_ - 1);
    std::printf("%-28s %8.0f nodes, %s\n", "scene", nodes, options_.view ? "view shown" : "view closed");
    Figure("nodes", nodes);
    const double bytesPerNode = static_cast<double>(heapLoaded - heapEmpty) / nodes;
    std::printf("%-28s %8.1f bytes per node\n", "memory for the loaded scene", bytesPerNode);
    Figure("bytes_per_node", bytesPerNode);
    if (!Menu("Edit > Select All", "select_all_first_s", IDM_EDIT_SELECT_ALL)) return Finish(1);
    if (!Menu("Edit > Select None", "select_none_s", IDM_EDIT_SELECT_NONE)) return Finish(1);
    if (!Line("save native", "save_native_s", "save " + native)) return Finish(1);
    if (!Line("new after a load", "new_s", "new")) return Finish(1);
    if (!Line("load native", "load_native_s", "load " + native)) return Finish(1);
    DeleteFileA(native.c_str());
    if (!LiveCountIs(sceneCount_)) {
        Fail("load native", "the scene has another number of nodes than the glTF's");
        return Finish(1);
    }
    if (!EditsOfATenth()) return Finish(1);
    if (options_.dump &&
        !Line("dump", "dump_s", "dump " + WithoutExtension(options_.scene) + ".bench-dump.json"))
        return Finish(1);
    if (!Line("new after the edits", "new_after_edits_s", "new")) return Finish(1);
    return Finish(0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::printf("usage: scenehost_bench SCENE.gltf [--view] [--json] [--dump] [--log FILE] [--profile FILE]\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    scenehost::AppOptions appOptions;
    appOptions.pluginsDir = ExecutableDir() + "\\plugins";
    appOptions.logPath = options.logPath;
    // Never deleted: the process ends as scenehost's does.
    auto* app = new scenehost::Application(appOptions);
    std::string error;
    int code = 1;
    if (app->Start(&error))
        code = Bench(*app, options).Run();
    else
        std::printf("the application did not start: %s\n", error.c_str());
    std::fflush(stdout);
    // As scenehost itself ends: plug-ins still hold references into the scene.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    return code;
}
