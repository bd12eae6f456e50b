// Entry points of the automation: script runs and snapshots.
#include "Automation.h"

#include "DiagramWindows.h"
#include "PngWriter.h"
#include "ScriptRunner.h"
#include "ScriptedApplication.h"
#include "Snapshot.h"
#include "hostutil/FileName.h"

#include <cstdio>

namespace scenehost {
namespace automation {

namespace {

// Logs the message, repeats it on stderr and hands back the exit code, so each failure in
// RunScript is a single return.
int Unreadable(ScriptedApplication& app, const std::string& message) {
    app.LogLine(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    return kScriptUnreadable;
}

}  // namespace

int RunScript(ScriptedApplication& app, const std::string& path, bool keepGoing, int timeLimitSeconds) {
    std::FILE* in = _wfopen(hostutil::FileNameW(path).c_str(), L"rb");
    if (!in) return Unreadable(app, path + ": cannot read the script");
    // A failed seek or a failed _ftelli64 both give -1, which skips the size check and ends below
    // as "cannot read".
    const long long size = std::fseek(in, 0, SEEK_END) == 0 ? _ftelli64(in) : -1;
    // The sign test must come first: -1 cast to unsigned would pass for a huge file. Exactly 64
    // MiB is still accepted.
    if (size >= 0 && static_cast<unsigned long long>(size) > kMaxScriptBytes) {
        std::fclose(in);
        return Unreadable(app, path + ": the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // For an empty file fread returns 0, equal to text.size(), so an empty script counts as read
    // and is run.
    const bool read = size >= 0 && std::fseek(in, 0, SEEK_SET) == 0 &&
                      std::fread(&text[0], 1, text.size(), in) == text.size();
    // Closed before the result is looked at, so neither the early return nor the run leaves the
    // file open.
    std::fclose(in);
    if (!read) return Unreadable(app, path + ": cannot read the script");
    return RunScriptText(app, path, text, keepGoing, timeLimitSeconds);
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
    // Nothing is written to pngPath unless the capture succeeded.
    return CaptureWindow(app, window, frame, &image, error) && WritePngFile(pngPath, image, error);
}

}  // namespace automation
}  // namespace scenehost
