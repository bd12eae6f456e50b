// Classification of dialogs that open during a script run.
#include "DialogKinds.h"

#include "DiagramWindows.h"

#include <commctrl.h>

namespace scenehost {
namespace automation {

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

bool IsMessageBox(HWND dialog) {
    if (WindowClassName(dialog) != "#32770")
        return false;
    const auto instance = reinterpret_cast<HMODULE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    if (instance && instance != GetModuleHandleA("user32.dll"))
        return false;
    HWND text = GetDlgItem(dialog, kMessageBoxTextId);
    return text && WindowClassName(text) == "Static";
}

std::string MessageBoxText(HWND dialog) {
    return WindowText(GetDlgItem(dialog, kMessageBoxTextId));
}

bool IsPropertySheet(HWND dialog) {
    if (WindowClassName(dialog) != "#32770")
        return false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (WindowClassName(child) == WC_TABCONTROLA)
            return true;
    }
    return false;
}

bool IsModalTopLevelDialog(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    return !owner || !IsWindowEnabled(owner);
}

void PressDefaultButton(HWND dialog) {
    const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    const int id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace automation
}  // namespace scenehost
