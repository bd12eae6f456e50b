// The plug-in DLL's entry point and its four exports, through which the host finds the
// module's one class.
#include "resources/ResourceIds.h"
#include "shell/Module.h"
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

BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    quillo::SetModuleInstance(instance);
    if (!controlsInitialised) {
        controlsInitialised = true;
        InitCustomControls(instance);
        InitCommonControls();
        DebugPrint("\nQuillo View: controls initialised");
    }
    return TRUE;
}

}  // extern "C"
