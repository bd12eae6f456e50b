// The plug-in DLL's entry point and its four exports, through which the host finds the
// module's one class.
#include "model/ClientWindowClass.h"
#include "resources/QuilloIds.h"
#include "shell/FrameWindow.h"
#include "base/Module.h"
#include "shell/LiveObjects.h"
#include "shell/QuilloUtil.h"

#include <commctrl.h>

namespace {

constexpr ULONG LIB_VERSION = 0x07D00500;
bool controlsInitialised = false;

}  // namespace

extern "C" {

__declspec(dllexport) const char* LibDescription() { return quillo::GetString(IDS_LIB_DESCRIPTION); }

__declspec(dllexport) int LibNumberClasses() { return 1; }

__declspec(dllexport) ClassDescriptor* LibClassDesc(int i) { return i == 0 ? &quillo::TheClassDesc() : nullptr; }

__declspec(dllexport) ULONG LibVersion() { return LIB_VERSION; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    quillo::SetModuleInstance(instance);
    // Unloaded while the process goes on: a later load must not meet classes whose
    // procedures pointed into this copy of the module.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        quillo::FrameWindow::UnregisterWindowClass();
        quillo::UnregisterClientWindowClass();
        quillo::ForgetHostNotifications();
        // Unloaded by a host that has discarded its history: nothing may be left.
        quillo::TraceLiveObjects();
        return TRUE;
    }
    if (!controlsInitialised) {
        controlsInitialised = true;
        InitCustomControls(instance);
        InitCommonControls();
        DebugPrint("\nQuillo View: controls initialised");
    }
    return TRUE;
}

}  // extern "C"
