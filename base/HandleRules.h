// Included first in every source of the plug-in (by the build): the handle kit, then the
// raw calls that make or free a GDI, USER or host-control handle made unusable, so that no
// handle can be made outside an owner and the live-handle counter sees every one.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include "base/Handles.h"

#undef CreateFont
#undef CreateFontIndirect
#undef LoadBitmap
#undef LoadMenu
#undef LoadAccelerators
#undef CreateAcceleratorTable
#undef CreateWindow
#undef CreateWindowA
#undef CreateWindowW
#undef CreateWindowEx
#undef CreateDialog
#undef CreateDialogParam
#undef CreateDialogIndirect
#undef CreateDialogIndirectParam

#pragma GCC poison CreateFontA CreateFontW CreateFontIndirectA CreateFontIndirectW CreatePen CreatePenIndirect \
    ExtCreatePen CreateSolidBrush CreateHatchBrush CreateBrushIndirect CreatePatternBrush CreateCompatibleDC \
    CreateCompatibleBitmap CreateBitmap CreateDIBSection CreateRectRgn DeleteObject DeleteDC GetDC GetWindowDC \
    ReleaseDC BeginPaint EndPaint LoadBitmapA LoadBitmapW
#pragma GCC poison CreateMenu CreatePopupMenu LoadMenuA LoadMenuW DestroyMenu LoadAcceleratorsA LoadAcceleratorsW \
    CreateAcceleratorTableA CreateAcceleratorTableW DestroyAcceleratorTable ImageList_Create ImageList_Destroy \
    CreateWindowA CreateWindowExA CreateWindowW CreateWindowExW CreateDialogParamA CreateDialogParamW \
    CreateDialogIndirectParamA CreateDialogIndirectParamW DestroyWindow
#pragma GCC poison GetICustToolbar ReleaseICustToolbar GetICustButton ReleaseICustButton
