// The plug-in DLL's entry point and its four exports, through which the host finds the
// module's one class.
#include "base/ModalLoop.h"
#include "model/ClientWindowClass.h"
#include "resources/QuilloIds.h"
#include "shell/FindBar.h"
#include "shell/FrameWindow.h"
#include "shell/OverviewWindow.h"
#include "base/Module.h"
#include "shell/LiveObjects.h"
#include "shell/QuilloUtil.h"

#include <commctrl.h>

namespace {

constexpr ULONG LIB_VERSION = 0x07D00500;
bool controlsInitialised = false;

}  // namespace

extern "C" {

// The host may keep the pointer: the text is the module's for its lifetime.
__declspec(dllexport) const char* LibDescription() {
    static const std::optional<std::string> description = quillo::GetString(IDS_LIB_DESCRIPTION);
    return description ? description->c_str() : nullptr;
}

__declspec(dllexport) int LibNumberClasses() { return 1; }

__declspec(dllexport) ClassDescriptor* LibClassDesc(int i) { return i == 0 ? &quillo::TheClassDesc() : nullptr; }

__declspec(dllexport) ULONG LibVersion() { return LIB_VERSION; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    quillo::SetModuleInstance(instance);
    // Unloaded while the process goes on: a later load must not meet classes whose
    // procedures pointed into this copy of the module.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        // The procedures of the view's windows and of the modal loop's timer go with the
        // module: a close that waits for the message loop, or a view still open, is
        // carried out now.
        quillo::ModalLoop::RunPendingBeforeUnload();
        quillo::CloseViewBeforeUnload();
        quillo::FrameWindow::UnregisterWindowClass();
        quillo::FindBar::UnregisterWindowClass();
        quillo::OverviewWindow::UnregisterWindowClass();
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
