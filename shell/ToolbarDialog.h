// The toolbar dialog (dialog 130): its procedure, which is also the view's single command
// dispatcher, and the tool-tip texts of its buttons.
#pragma once

#include <windows.h>

namespace quillo {

class QuilloClient;

// Attached to the client object given as the dialog's creation parameter.
INT_PTR CALLBACK ToolbarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The string number of the tool tip for the button of commandId, or 0 for none.
int TooltipTextId(int commandId, const QuilloClient& client);

}  // namespace quillo
