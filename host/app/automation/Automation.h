// scenehost's automation: scripts of one command per line driving the scene, the
// utility panel and the diagram window, and PNG snapshots painted headless.
#pragma once

#include <string>

namespace scenehost {
namespace automation {

// Runs a script; returns the process exit code (0 when every line ran).
int RunScript(const std::string& path, bool keepGoing);

// Writes a PNG of the diagram's client window (frame = false) or its frame window.
bool WriteSnapshot(const std::string& pngPath, bool frame, std::string* error);

}  // namespace automation
}  // namespace scenehost
