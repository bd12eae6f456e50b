// Window classes of the custom controls, registered in core.dll's name.
#include "ControlClasses.h"
#include "CustToolbar.h"
#include "CustomControls.h"
#include "FlyOffPopup.h"
#include <commctrl.h>

namespace hostcore {

namespace {

// Registers the window classes of the toolbar and its fly-off and keeps their atoms. A non-zero
// atom means the class is registered, so a repeated EnsureControlClasses tries only what is still
// missing, and IsToolbarWindow recognises a toolbar by its class atom.
ATOM gToolbarAtom = 0;
ATOM gFlyOffAtom = 0;

ATOM RegisterControlClass(const char* name, WNDPROC procedure, UINT style) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = procedure;
    // Room for the one object pointer that AttachObject stores at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = ControlsModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

}  // namespace

HINSTANCE ControlsModule() {
    HMODULE module = nullptr;
    // Looks up the module containing this function's own address. The reference count is left
    // alone, so callers must not free the handle.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ControlsModule), &module);
    return module;
}

bool EnsureControlClasses() {
    if (gToolbarAtom && gFlyOffAtom) return true;
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    if (!gToolbarAtom)
        gToolbarAtom = RegisterControlClass(CUSTTOOLBAR_CLASS_NAME, CustToolbar::WindowProc, CS_GLOBALCLASS);
    if (!gFlyOffAtom)
        gFlyOffAtom = RegisterControlClass(kFlyOffClassName, FlyOffPopup::WindowProc, CS_DROPSHADOW);
    return gToolbarAtom && gFlyOffAtom;
}

bool IsToolbarWindow(HWND window) {
    return window && gToolbarAtom && IsWindow(window) &&
           GetClassLongPtrA(window, GCW_ATOM) == static_cast<ULONG_PTR>(gToolbarAtom);
}

}  // namespace hostcore
