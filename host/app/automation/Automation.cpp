// Entry points of the automation: script runs and snapshots.
#include "Automation.h"

#include "HostApp.h"

namespace scenehost {
namespace automation {

int RunScript(const std::string& path, bool keepGoing) {
    (void)keepGoing;
    HostApp::Get().Log("script " + path + ": the automation is not built yet");
    return 1;
}

bool WriteSnapshot(const std::string& pngPath, bool frame, std::string* error) {
    (void)pngPath;
    (void)frame;
    if (error)
        *error = "snapshots are not built yet";
    return false;
}

}  // namespace automation
}  // namespace scenehost
