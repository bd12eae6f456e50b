// Finding the diagram windows for the commands that need them.
#include "Session.h"

#include "ScriptError.h"

namespace scenehost {
namespace automation {

// Looks the windows up anew on each call, so no handle is kept between script lines, and turns a
// missing one into a ScriptError for the runner to report.
DiagramWindows Session::RequireFrame() const {
    DiagramWindows windows = FindDiagramWindows();
    if (!windows.frame)
        throw ScriptError("there is no diagram window (utility show opens it)");
    return windows;
}

// Going through RequireFrame first makes a missing frame the reported reason.
DiagramWindows Session::RequireClient() const {
    DiagramWindows windows = RequireFrame();
    if (!windows.client)
        throw ScriptError("the diagram window has no client window");
    return windows;
}

DiagramWindows Session::RequireToolbar() const {
    DiagramWindows windows = RequireFrame();
    if (!windows.toolbar)
        throw ScriptError("the diagram window has no toolbar");
    return windows;
}

}  // namespace automation
}  // namespace scenehost
