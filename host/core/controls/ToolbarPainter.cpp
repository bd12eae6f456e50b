// GDI drawing of toolbar buttons, separators and the bottom border. A flat look: a
// released button is only its image, a pressed one sits in a one-pixel sunken edge and
// a pressed button with highlight on is filled with its highlight colour.
#include "ToolbarPainter.h"
#include "hostutil/Win32Handles.h"

namespace hostcore {

namespace {

using hostutil::MakePen;
using hostutil::SelectGuard;
using hostutil::UniquePen;

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    hostutil::UniqueBrush brush = hostutil::MakeSolidBrush(colour);
    FillRect(dc, &rect, brush.get());
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Index checks here so that a wrong index or a missing list draws nothing.
void DrawImage(HDC dc, const RECT& rect, HIMAGELIST images, int index, bool sunk) {
    if (!images || index < 0 || index >= ImageList_GetImageCount(images)) return;
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    int shift = sunk ? 1 : 0;
    int x = rect.left + (rect.right - rect.left - width) / 2 + shift;
    int y = rect.top + (rect.bottom - rect.top - height) / 2 + shift;
    ImageList_Draw(images, index, dc, x, y, ILD_TRANSPARENT);
}

// A small triangle in the lower right corner says "hold for more faces".
void DrawFlyOffMark(HDC dc, const RECT& rect) {
    UniquePen pen = MakePen(GetSysColor(COLOR_BTNTEXT));
    SelectGuard selected(dc, pen.get());
    for (int row = 0; row < 3; ++row) {
        int y = rect.bottom - 2 - row;
        DrawLine(dc, rect.right - 5 + row, y, rect.right - 2, y);
    }
}

void DrawFace(HDC dc, const RECT& rect, HIMAGELIST images, int image, ButtonLook look, bool filled,
              COLORREF fill) {
    FillColour(dc, rect, filled ? fill : GetSysColor(COLOR_BTNFACE));
    RECT edge = rect;
    if (look.sunk) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    else if (look.hot) DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    DrawImage(dc, rect, images, image, look.sunk);
}

}  // namespace

void PaintBackground(HDC dc, const RECT& rect) { FillColour(dc, rect, GetSysColor(COLOR_BTNFACE)); }

void PaintButton(HDC dc, const RECT& rect, const ToolbarButton& button, HIMAGELIST images, ButtonLook look) {
    bool filled = button.pressed && button.highlightPressed;
    int image = button.ImageFor(button.CurrentFace(), look.sunk);
    DrawFace(dc, rect, images, image, look, filled, button.highlightColour);
    if (button.HasFlyOff()) DrawFlyOffMark(dc, rect);
}

void PaintFlyOffFace(HDC dc, const RECT& rect, const ToolbarButton& button, const ToolImages& face,
                     HIMAGELIST images, ButtonLook look) {
    DrawFace(dc, rect, images, button.ImageFor(face, false), look, false, 0);
}

void PaintSeparator(HDC dc, const RECT& rect) {
    int x = (rect.left + rect.right) / 2 - 1;
    UniquePen shadow = MakePen(GetSysColor(COLOR_3DSHADOW));
    UniquePen light = MakePen(GetSysColor(COLOR_3DHILIGHT));
    {
        SelectGuard selected(dc, shadow.get());
        DrawLine(dc, x, rect.top + 1, x, rect.bottom - 1);
    }
    SelectGuard selected(dc, light.get());
    DrawLine(dc, x + 1, rect.top + 1, x + 1, rect.bottom - 1);
}

void PaintBottomBorder(HDC dc, const RECT& client) {
    UniquePen shadow = MakePen(GetSysColor(COLOR_3DSHADOW));
    SelectGuard selected(dc, shadow.get());
    DrawLine(dc, client.left, client.bottom - 1, client.right, client.bottom - 1);
}

}  // namespace hostcore
