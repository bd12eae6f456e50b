// Runs this thread's message queue until nothing is waiting, the way the application's loop
// would between two user actions, so posted work (WM_USER+3, tool tips, paints) is done
// before the next script line.
#pragma once

namespace scenehost {
namespace automation {

class ScriptedApplication;

// Returns false when WM_QUIT was taken from the queue; it is posted again for the host's
// own loop to see.
bool PumpUntilIdle(ScriptedApplication& app);

}  // namespace automation
}  // namespace scenehost
