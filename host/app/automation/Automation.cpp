// Entry points of the automation: script runs and snapshots.
#include "Automation.h"

#include "DiagramWindows.h"
#include "HostApp.h"
#include "PngWriter.h"
#include "ScriptRunner.h"
#include "Snapshot.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace scenehost {
namespace automation {

// Turns a script file or text into a runner's exit code, and a diagram window into a PNG.
// RunScript reads the whole file before RunScriptText splits it into lines, so a read failure is
// reported before any command has run.
int RunScript(const std::string& path, bool keepGoing) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file's stream, not text: an empty file fails only the insertion into text and
    // still runs, as a script without commands.
    if (!in) {
        const std::string message = path + ": cannot read the script";
        HostApp::Get().Log(message);
        std::fprintf(stderr, "%s\n", message.c_str());
        return kScriptUnreadable;
    }
    return RunScriptText(path, text.str(), keepGoing);
}

int RunScriptText(const std::string& name, const std::string& text, bool keepGoing) {
    ScriptRunner runner(name, keepGoing);
    return runner.Run(SplitLines(text));
}

bool WriteSnapshot(const std::string& pngPath, bool frame, std::string* error) {
    const DiagramWindows windows = FindDiagramWindows();
    HWND window = frame ? windows.frame : windows.client;
    if (!window) {
        if (error)
            *error = "there is no diagram window to take a picture of";
        return false;
    }
    Image image;
    // Stops at the first failure, so a failed capture writes no file.
    return CaptureWindow(window, frame, &image, error) && WritePngFile(pngPath, image, error);
}

}  // namespace automation
}  // namespace scenehost
