// scenehost_bench: times the host application's document operations on one scene, each
// run as the automation runs a script line (the command, then the idle pump), in a started
// application with the plug-ins loaded; start-up is not timed. Prints its figures and
// asserts nothing.
//
//   scenehost_bench SCENE.gltf [--view] [--dump] [--log FILE]
//
// The glTF is loaded, everything selected and deselected from the Edit menu, saved in the
// native format beside it (SCENE.bench.json), dropped with `new`, the native file loaded,
// every tenth node in pre-order deleted from the Edit menu and the deletion undone, the
// scene dumped (--dump) and dropped again. --view shows the
// diagram before the first load, so the plug-in follows every operation.
#include "Application.h"
#include "automation/Automation.h"
#include "commands/HostCommands.h"
#include "hostcore/Scene.h"

#include "BenchSupport.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::HeapBytesInUse;
using bench::Now;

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

// A menu command of the main window, then the messages it left (the panes catching up).
double RunMenuCommand(scenehost::Application& app, UINT id) {
    const double start = Now();
    SendMessageA(app.MainWindowHandle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    app.ProcessPendingMessages();
    return Now() - start;
}

// One script line; false (and said so) when it failed.
bool Run(scenehost::Application& app, const char* label, const std::string& line, double* seconds) {
    const double start = Now();
    const int code = scenehost::automation::RunScriptText(app, "bench", line + "\n", false);
    *seconds = Now() - start;
    if (code != 0) std::printf("%-28s failed: %s\n", label, line.c_str());
    return code == 0;
}

void Print(const char* label, double seconds) {
    std::printf("%-28s %8.3f s\n", label, seconds);
    std::fflush(stdout);
}

struct Options {
    std::string scene;
    std::string logPath;
    bool view = false;
    bool dump = false;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--view") == 0)
            options->view = true;
        else if (std::strcmp(argv[i], "--dump") == 0)
            options->dump = true;
        else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc)
            options->logPath = argv[++i];
        else if (argv[i][0] != '-' && options->scene.empty())
            options->scene = argv[i];
        else
            return false;
    }
    return !options->scene.empty();
}

int RunBench(const Options& options) {
    scenehost::AppOptions appOptions;
    appOptions.pluginsDir = ExecutableDir() + "\\plugins";
    appOptions.logPath = options.logPath;
    // Never deleted: the process ends as scenehost's does.
    auto* app = new scenehost::Application(appOptions);
    std::string error;
    if (!app->Start(&error)) {
        std::printf("the application did not start: %s\n", error.c_str());
        return 1;
    }
    double seconds = 0;
    if (options.view && !Run(*app, "show the view", "utility show", &seconds)) return 1;
    if (!Run(*app, "new (empty scene)", "new", &seconds)) return 1;

    const std::string native = WithoutExtension(options.scene) + ".bench.json";
    const long long heapEmpty = HeapBytesInUse();
    if (!Run(*app, "load glTF", "load " + options.scene, &seconds)) return 1;
    const long long heapLoaded = HeapBytesInUse();
    const double nodes = static_cast<double>(hostcore::Scene::Get().NodeCount() - 1);
    std::printf("%-28s %8.0f nodes, %s\n", "scene", nodes, options.view ? "view shown" : "view closed");
    Print("load glTF", seconds);
    std::printf("%-28s %8.1f bytes per node\n", "memory for the loaded scene",
                static_cast<double>(heapLoaded - heapEmpty) / nodes);
    Print("Edit > Select All", RunMenuCommand(*app, scenehost::IDM_EDIT_SELECT_ALL));
    Print("Edit > Select None", RunMenuCommand(*app, scenehost::IDM_EDIT_SELECT_NONE));
    if (!Run(*app, "save native", "save " + native, &seconds)) return 1;
    Print("save native", seconds);
    if (!Run(*app, "new after a load", "new", &seconds)) return 1;
    Print("new after a load", seconds);
    if (!Run(*app, "load native", "load " + native, &seconds)) return 1;
    Print("load native", seconds);
    // A tenth of the scene, nodes with children among them, selected as a user's pick would be.
    std::vector<hostcore::HostNode*> picked;
    size_t index = 0;
    for (hostcore::HostNode* n : hostcore::Scene::Get().PreOrder())
        if (n != hostcore::Scene::Get().Root() && index++ % 10 == 5) picked.push_back(n);
    hostcore::Scene::Get().Select(picked, true);
    app->ProcessPendingMessages();
    std::printf("%-28s %8zu nodes\n", "selected for deleting", picked.size());
    Print("Edit > Delete", RunMenuCommand(*app, scenehost::IDM_EDIT_DELETE));
    Print("Edit > Undo", RunMenuCommand(*app, scenehost::IDM_EDIT_UNDO));
    if (options.dump) {
        if (!Run(*app, "dump", "dump " + WithoutExtension(options.scene) + ".bench-dump.json", &seconds)) return 1;
        Print("dump", seconds);
    }
    if (!Run(*app, "new after a load", "new", &seconds)) return 1;
    Print("new after a load", seconds);
    DeleteFileA(native.c_str());
    app->Log().Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::printf("usage: scenehost_bench SCENE.gltf [--view] [--dump] [--log FILE]\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const int code = RunBench(options);
    std::fflush(stdout);
    // As scenehost itself ends: plug-ins still hold references into the scene.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    return code;
}
