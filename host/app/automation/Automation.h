// scenehost's automation: scripts of one command per line driving the scene, the
// utility panel and the diagram window, and PNG snapshots painted headless.
#pragma once

#include <cstddef>
#include <string>

namespace scenehost {
namespace automation {

class ScriptedApplication;

// Exit codes of a run: 0 when every line ran, 1 when a line failed (--keep-going too),
// 2 when the script could not be read, 3 when it ran past its time limit.
constexpr int kScriptFailed = 1;
constexpr int kScriptUnreadable = 2;
constexpr int kScriptTimedOut = 3;

// Scripts longer than this are refused unread.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// Runs a script; returns the process exit code (0 when every line ran). Relative paths
// in the script are taken from the current directory, as on the command line. Past
// timeLimitSeconds (0: no limit) the process ends, naming the line it was on.
int RunScript(ScriptedApplication& app, const std::string& path, bool keepGoing, int timeLimitSeconds = 0);

// Runs a script given as text; name stands for the file in messages.
int RunScriptText(ScriptedApplication& app, const std::string& name, const std::string& text, bool keepGoing, int timeLimitSeconds = 0);

// Every command of the script language with its usage and what it does, grouped as the
// command tables are (scenehost --script-help prints it).
std::string ScriptHelpText();

// Writes a PNG of the diagram's client window (frame = false) or its frame window.
bool WriteSnapshot(ScriptedApplication& app, const std::string& pngPath, bool frame, std::string* error);

}  // namespace automation
}  // namespace scenehost
