// scenehost's entry point: the command line, start-up, the optional --show, script and
// snapshot, the interactive loop, and the end of the process.
#include "Application.h"
#include "automation/Automation.h"
#include "startup/CommandLine.h"
#include "startup/Display.h"
#include "QuilloIds.h"

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <string>

using namespace scenehost;

namespace {

constexpr const char* kPreferredUtility = QUILLO_UTILITY_CLASS_NAME;
constexpr int kShowButton = IDC_SHOW;

void Report(Application* app, const std::string& text) {
    std::fprintf(stderr, "scenehost: %s\n", text.c_str());
    if (app) app->LogLine(text);
}

// Ends the session as a host does before its process ends: the application tells the
// plug-ins it is shutting down (they close their views), closes the open utility, discards
// the undo history, frees the scene with its notifications and unloads the plug-ins, all
// while their code is loaded; main then returns the code.
int EndSession(Application* app, int code) {
    if (app) app->LogLine("exit code " + std::to_string(code));
    delete app;
    std::fflush(stdout);
    std::fflush(stderr);
    return code;
}

bool ShowUtility(Application& app) {
    std::vector<std::string> names = app.UtilityNames();
    if (names.empty()) {
        Report(&app, "--show: no utility plug-in is loaded");
        return false;
    }
    std::string name = names.front();
    for (const std::string& n : names)
        if (n == kPreferredUtility) name = n;
    if (!app.OpenUtility(name) || !app.UtilityPage()) {
        Report(&app, "--show: utility " + name + " has no page");
        return false;
    }
    HWND page = app.UtilityPage();
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kShowButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, kShowButton)));
    app.ProcessPendingMessages();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, &line, &error)) {
        std::fprintf(stderr, "scenehost: %s\n%s\n", error.c_str(), CommandLineUsage());
        return 2;
    }
    if (line.help || line.scriptHelp) {
        // Lines end in '\n' alone, as the terminal and the guide's copy have them.
        _setmode(_fileno(stdout), _O_BINARY);
        const std::string text = line.help ? std::string(CommandLineUsage()) + "\n" : automation::ScriptHelpText();
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    AppOptions options;
    options.pluginsDir = line.pluginsDir;
    options.logPath = line.logFile;
    Application* app = new Application(options);
    if (!app->Start(&error)) {
        Report(app, error);
        return EndSession(app, 1);
    }
    std::string commandLine;
    for (const std::string& a : args) commandLine += " " + a;
    app->LogLine("command line:" + commandLine);

    if (line.sceneFile.empty()) {
        app->LoadDemoScene();
    } else if (!app->LoadScene(line.sceneFile, false, &error)) {
        Report(app, error);
        // Nobody could answer a message box: without a display, or in a script's run.
        if (!line.Interactive() || !HasDisplay()) return EndSession(app, 1);
        MessageBoxA(app->MainWindowHandle(), error.c_str(), "scenehost", MB_OK | MB_ICONERROR);
    }
    app->ProcessPendingMessages();

    int code = 0;
    if (line.show && !ShowUtility(*app) && !line.Interactive()) code = 1;
    if (!line.scriptFile.empty()) {
        int scriptCode = automation::RunScript(*app, line.scriptFile, line.keepGoing, line.timeoutSeconds);
        if (scriptCode != 0) code = scriptCode;
    }
    if (!line.snapshotPath.empty()) {
        app->ProcessPendingMessages();
        if (automation::WriteSnapshot(*app, line.snapshotPath, line.snapshotFrame, &error)) {
            app->LogLine("snapshot written to " + line.snapshotPath);
        } else {
            Report(app, "snapshot failed: " + error);
            if (code == 0) code = 1;
        }
    }
    if (line.Interactive()) code = app->RunMessageLoop();
    return EndSession(app, code);
}
