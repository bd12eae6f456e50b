// The window procedure of class "QuilloClient": finds the client object attached to the
// window and hands every message to its handler.
#pragma once

#include <windows.h>

namespace quillo {

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quillo
