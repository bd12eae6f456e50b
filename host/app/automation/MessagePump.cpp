// The idle pump of the script runner.
#include "MessagePump.h"

#include "ScriptedApplication.h"

#include <windows.h>

namespace scenehost {
namespace automation {

bool PumpUntilIdle(ScriptedApplication& app) {
    // A window that keeps invalidating itself would never let the queue run dry; give up
    // after a generous number of messages rather than hang the script.
    constexpr int kMaxMessages = 200000;
    MSG msg;
    for (int i = 0; i < kMaxMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // As the host's own loop: plug-in accelerators, host keys, dialog keys first.
        if (app.TranslateHostMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

}  // namespace automation
}  // namespace scenehost
