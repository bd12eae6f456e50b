// The script runner's time limit.
#include "ScriptWatchdog.h"

#include "Automation.h"
#include "ScriptedApplication.h"

#include <windows.h>
#include <chrono>
#include <cstdio>

namespace scenehost {
namespace automation {

ScriptWatchdog::ScriptWatchdog(ScriptedApplication& app, std::string scriptPath, int seconds)
    : app_(app), scriptPath_(std::move(scriptPath)), seconds_(seconds) {
    if (seconds_ > 0) thread_ = std::thread([this] { Watch(); });
}

ScriptWatchdog::~ScriptWatchdog() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    ended_.notify_one();
    thread_.join();
}

void ScriptWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return done_; })) EndTheRun();
}

// The main thread may be stuck anywhere, holding anything: nothing is unwound, the
// process is ended where it stands once the report is out.
void ScriptWatchdog::EndTheRun() {
    const std::string text = scriptPath_ + ":" + std::to_string(line_.load()) +
                             ": the script ran past its time limit of " + std::to_string(seconds_) +
                             " seconds on this line; the host ends";
    app_.LogLine(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), kScriptTimedOut);
    for (;;) Sleep(INFINITE);  // TerminateProcess does not return for the calling process
}

}  // namespace automation
}  // namespace scenehost
