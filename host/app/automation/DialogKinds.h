// Telling the modal windows of a script run apart (message boxes, property sheets, other
// dialogs) and pressing their default buttons.
#pragma once

#include <windows.h>
#include <string>

namespace scenehost {
namespace automation {

// A system message box: a #32770 dialog of USER32 itself with its text in the static
// control 0xFFFF.
bool IsMessageBox(HWND dialog);
std::string MessageBoxText(HWND dialog);

// A property sheet frame: a top-level dialog holding the sheet's tab control.
bool IsPropertySheet(HWND dialog);

// A modal dialog disables its owner; a dialog without owner is taken as modal too.
bool IsModalTopLevelDialog(HWND dialog);

// Posts the click of the dialog's default button (IDOK when it names none), the way a
// user's Return would end it.
void PressDefaultButton(HWND dialog);

}  // namespace automation
}  // namespace scenehost
