// What the host's automation may see and do of a custom toolbar beyond the plug-ins'
// interfaces: its items in order with their places, and fly-off popups, opened by the
// same path as a press and hold, whose faces the automation then presses with real
// mouse messages. Every function answers harmlessly for a window that is no toolbar.
#pragma once

#include "CustomControls.h"

namespace hostcore {

struct ToolbarItemInfo {
    int id = 0;
    ToolItemKind kind = TOOL_SEPARATOR;
    RECT rect{};             // toolbar client coordinates (a control item: its window)
    bool pressed = false;    // buttons
    bool enabled = false;    // buttons
    int flyOffCount = 0;     // faces of a fly-off button, else 0
    int currentFlyOff = 0;
};

CORE_API int ToolbarItemCount(HWND toolbar);
// The item at a position (0 first); false when out of range.
CORE_API bool GetToolbarItem(HWND toolbar, int index, ToolbarItemInfo* info);
// Opens the fly-off of button id as holding it down does; the popup window or null.
CORE_API HWND OpenToolbarFlyOff(HWND toolbar, int id);
// The open fly-off popup or null.
CORE_API HWND ToolbarFlyOffWindow(HWND toolbar);
// A face's cell in the open popup's client coordinates; false without popup or face.
CORE_API bool GetToolbarFlyOffFace(HWND toolbar, int face, RECT* rect);

}  // namespace hostcore
