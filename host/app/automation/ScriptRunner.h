// Runs a script line by line: splits each line, finds its command, checks the number of
// arguments, runs it, drains the message queue, and reports what failed as
// "file:line: message" to the host's log and to stderr. A failure stops the run unless
// keepGoing is set; either way the run then ends with exit code 1.
#pragma once

#include "ScriptParser.h"
#include "ScriptWatchdog.h"
#include "Session.h"

#include <string>
#include <vector>

namespace scenehost {
namespace automation {

class ScriptRunner {
public:
    // timeLimitSeconds 0: no time limit.
    ScriptRunner(ScriptedApplication& app, std::string name, bool keepGoing, int timeLimitSeconds = 0);

    // Runs the lines; returns the exit code.
    int Run(const std::vector<std::string>& lines);

    int Failures() const { return failures_; }

private:
    bool RunLine(const std::string& text);
    void RunCommand(const std::vector<std::string>& words);
    void Report(int line, const std::string& message);
    void FinishRun(bool ranToEnd, int lastLine);

    Session session_;
    ScriptWatchdog watchdog_;
    bool keepGoing_;
    bool quit_ = false;
    int failures_ = 0;
};

}  // namespace automation
}  // namespace scenehost
