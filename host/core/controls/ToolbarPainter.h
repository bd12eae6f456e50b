// Drawing of the custom toolbar's items with GDI, shared by the toolbar and its fly-off
// popup. Every function draws on any DC (window, memory, WM_PRINTCLIENT).
#pragma once

#include "ToolbarButton.h"
#include <commctrl.h>

namespace hostcore {

// How a button is shown: sunk while logically pressed or held down under the pointer.
struct ButtonLook {
    bool sunk = false;
    bool hot = false;  // raised, the face under the pointer in a fly-off popup
};

void PaintBackground(HDC dc, const RECT& rect);
void PaintButton(HDC dc, const RECT& rect, const ToolbarButton& button, HIMAGELIST images, ButtonLook look);
// One face of a fly-off popup, drawn released whatever the button's state.
void PaintFlyOffFace(HDC dc, const RECT& rect, const ToolbarButton& button, const ToolImages& face,
                     HIMAGELIST images, ButtonLook look);
void PaintSeparator(HDC dc, const RECT& rect);
void PaintBottomBorder(HDC dc, const RECT& client);

}  // namespace hostcore
