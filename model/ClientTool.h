// The record of the client window's one tooltip tool (id 0, no flags, the plug-in module's
// instance), as it is registered with the client window and moved onto the hovered box.
#pragma once

#include "base/Module.h"

#include <windows.h>
#include <commctrl.h>

namespace quillo {

// text must stay valid until the tooltip control has taken the record, which only reads it.
inline TTTOOLINFOA ClientToolInfo(HWND clientWindow, const RECT& rect, const char* text) {
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = 0;
    tool.hwnd = clientWindow;
    tool.uId = 0;
    tool.rect = rect;
    tool.hinst = ModuleInstance();
    tool.lpszText = const_cast<char*>(text);
    tool.lParam = 0;
    return tool;
}

}  // namespace quillo
