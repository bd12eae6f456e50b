// The time limit of a script run. A thread of its own waits for the limit or the end of
// the run, whichever comes first; past the limit it reports the line the script is on
// (whatever that line waits for: a program, a modal loop nobody answers) to the host's log
// and to stderr, and ends the process with kScriptTimedOut. No limit, no thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace scenehost {
namespace automation {

class ScriptedApplication;

class ScriptWatchdog {
public:
    // seconds 0: no limit.
    ScriptWatchdog(ScriptedApplication& app, std::string scriptPath, int seconds);
    ~ScriptWatchdog();  // the run ended in time
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    void SetLine(int line) { line_.store(line); }

private:
    void Watch();
    [[noreturn]] void EndTheRun();

    ScriptedApplication& app_;
    std::string scriptPath_;
    int seconds_;
    std::atomic<int> line_{0};
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace automation
}  // namespace scenehost
