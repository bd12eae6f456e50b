// Entry points of the automation: script runs and snapshots.
#include "Automation.h"

#include "DiagramWindows.h"
#include "PngWriter.h"
#include "ScriptRunner.h"
#include "ScriptedApplication.h"
#include "Snapshot.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace scenehost {
namespace automation {

namespace {

int Unreadable(ScriptedApplication& app, const std::string& message) {
    app.LogLine(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    return kScriptUnreadable;
}

}  // namespace

int RunScript(ScriptedApplication& app, const std::string& path, bool keepGoing, int timeLimitSeconds) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) return Unreadable(app, path + ": cannot read the script");
    if (static_cast<unsigned long long>(size) > kMaxScriptBytes)
        return Unreadable(app, path + ": the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return Unreadable(app, path + ": cannot read the script");
    return RunScriptText(app, path, text.str(), keepGoing, timeLimitSeconds);
}

int RunScriptText(ScriptedApplication& app, const std::string& name, const std::string& text, bool keepGoing,
                  int timeLimitSeconds) {
    ScriptRunner runner(app, name, keepGoing, timeLimitSeconds);
    return runner.Run(SplitLines(text));
}

bool WriteSnapshot(ScriptedApplication& app, const std::string& pngPath, bool frame, std::string* error) {
    const DiagramWindows windows = FindDiagramWindows();
    HWND window = frame ? windows.frame : windows.client;
    if (!window) {
        if (error)
            *error = "there is no diagram window to take a picture of";
        return false;
    }
    Image image;
    return CaptureWindow(app, window, frame, &image, error) && WritePngFile(pngPath, image, error);
}

}  // namespace automation
}  // namespace scenehost
