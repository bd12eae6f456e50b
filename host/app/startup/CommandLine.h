// scenehost's command line:
//   scenehost [SCENEFILE] [--plugins DIR] [--log FILE] [--show] [--script FILE]
//             [--keep-going] [--timeout SECONDS] [--snapshot [frame] PATH] [--script-help] [-h | --help]
#pragma once

#include <string>
#include <vector>

namespace scenehost {

struct CommandLine {
    std::string sceneFile;
    std::string pluginsDir;
    std::string logFile;
    std::string scriptFile;
    std::string snapshotPath;
    int timeoutSeconds = 0;  // 0: no time limit
    bool show = false;
    bool keepGoing = false;
    bool snapshotFrame = false;
    bool help = false;
    bool scriptHelp = false;

    bool Interactive() const { return scriptFile.empty() && snapshotPath.empty(); }
};

// args without the program name; false with a message for a malformed line.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* error);
// The usage line and a line for each option.
const char* CommandLineUsage();

}  // namespace scenehost
