// scenehost's automation: scripts of one command per line driving the scene, the
// utility panel and the diagram window, and PNG snapshots painted headless.
#pragma once

#include <string>

namespace scenehost {
namespace automation {

// Exit codes of a run: 0 when every line ran, 1 when a line failed (--keep-going too),
// 2 when the script could not be read.
constexpr int kScriptFailed = 1;
constexpr int kScriptUnreadable = 2;

// Runs a script; returns the process exit code (0 when every line ran). Relative paths
// in the script are taken from the current directory, as on the command line.
int RunScript(const std::string& path, bool keepGoing);

// Runs a script given as text; name stands for the file in messages.
int RunScriptText(const std::string& name, const std::string& text, bool keepGoing);

// Writes a PNG of the diagram's client window (frame = false) or its frame window.
bool WriteSnapshot(const std::string& pngPath, bool frame, std::string* error);

}  // namespace automation
}  // namespace scenehost
