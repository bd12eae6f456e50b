// The view's command dispatcher: one table from command number to a small named handler.
// Toolbar buttons, the frame's menu and accelerators, the context menu and the filter
// pop-up all arrive here as WM_COMMAND on the toolbar dialog. Numbers without a row do
// nothing.
#pragma once

#include <windows.h>

namespace quillo {

class QuilloClient;
class QuilloView;

LRESULT DispatchCommand(QuilloView& view, QuilloClient& client, int id, int notification, LPARAM lParam);

}  // namespace quillo
