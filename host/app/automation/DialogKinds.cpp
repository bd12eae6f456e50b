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

namespace {

bool IsShownButtonOf(HWND dialog, HWND control) {
    return control && GetParent(control) == dialog && IsWindowVisible(control) && IsWindowEnabled(control) &&
           WindowClassName(control) == "Button";
}

// Return presses the focused push button, else the dialog's default button; a message
// box keeps hidden buttons of the kinds it does not show, so a hidden default is no
// answer.
HWND ButtonReturnPresses(HWND dialog) {
    HWND focus = GetFocus();
    if (IsShownButtonOf(dialog, focus)) {
        const LONG_PTR type = GetWindowLongPtrA(focus, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            return focus;
    }
    const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) == DC_HASDEFID) {
        HWND byId = GetDlgItem(dialog, LOWORD(answer));
        if (IsShownButtonOf(dialog, byId))
            return byId;
    }
    HWND ok = GetDlgItem(dialog, IDOK);
    return IsShownButtonOf(dialog, ok) ? ok : nullptr;
}

}  // namespace

void PressDefaultButton(HWND dialog) {
    HWND button = ButtonReturnPresses(dialog);
    const int id = button ? GetDlgCtrlID(button) : IDOK;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace automation
}  // namespace scenehost
