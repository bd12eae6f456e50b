// The host's custom controls as plug-ins use them: the toolbar control (window class
// "CustToolBar") with check and push buttons, fly-offs and embedded controls.
#pragma once

#include "HostExport.h"
#include <windows.h>
#include <commctrl.h>

constexpr const char* CUSTTOOLBAR_CLASS_NAME = "CustToolBar";

// Notification code of WM_COMMAND sent to the toolbar's parent for a right click on a
// button that reports them.
constexpr WORD BN_RIGHTCLICK = 0x1FF7;

enum ToolItemKind { TOOL_SEPARATOR, TOOL_CHECK_BUTTON, TOOL_PUSH_BUTTON, TOOL_CONTROL };

// Image indices of one button face: released, pressed, released disabled, pressed disabled.
struct ToolImages {
    int released = -1, pressed = -1, releasedDisabled = -1, pressedDisabled = -1;
};

struct ToolItem {
    ToolItemKind kind = TOOL_SEPARATOR;
    int id = 0;
    int width = 0, height = 0;            // item size in pixels
    ToolImages images;                    // buttons
    int imageWidth = 16, imageHeight = 15;
    const char* className = nullptr;      // control items
    DWORD style = 0;
    int placement = 0;
};

inline ToolItem ToolSeparatorItem(int width) {
    ToolItem t;
    t.kind = TOOL_SEPARATOR;
    t.width = width;
    return t;
}

inline ToolItem ToolButtonItem(ToolItemKind kind, int released, int pressed, int releasedDisabled,
                               int pressedDisabled, int imageWidth, int imageHeight, int width, int height,
                               int id) {
    ToolItem t;
    t.kind = kind;
    t.images = {released, pressed, releasedDisabled, pressedDisabled};
    t.imageWidth = imageWidth;
    t.imageHeight = imageHeight;
    t.width = width;
    t.height = height;
    t.id = id;
    return t;
}

inline ToolItem ToolControlItem(const char* className, int width, int height, int id, DWORD style, int placement) {
    ToolItem t;
    t.kind = TOOL_CONTROL;
    t.className = className;
    t.width = width;
    t.height = height;
    t.id = id;
    t.style = style;
    t.placement = placement;
    return t;
}

// Fly-off direction values.
constexpr int FLY_UP = 1, FLY_LEFT = 2, FLY_DOWN = 3, FLY_RIGHT = 4;

class ICustButton {
public:
    virtual int GetId() = 0;
    // Gives the button count alternative faces; delay is the press-and-hold time in ms
    // before they open. initialIndex picks the current face; direction and columns say
    // where the faces open.
    virtual void SetFlyOff(int count, const ToolImages* faces, int delay, int initialIndex, int direction,
                           int columns) = 0;
    virtual int GetCurFlyOff() = 0;
    virtual void SetCurFlyOff(int index, int notify) = 0;
    virtual int IsPressed() = 0;
    virtual void SetPressed(int onOff) = 0;
    virtual void SetHighlightPressed(int onOff) = 0;
    virtual void SetHighlightColor(COLORREF colour) = 0;
    virtual void SetRightClickNotify(int onOff) = 0;
    virtual void Enable(int onOff) = 0;
    virtual int IsEnabled() = 0;

protected:
    ~ICustButton() = default;
};

class ICustToolbar {
public:
    virtual void SetImage(HIMAGELIST images) = 0;
    // Appends (position -1) or inserts an item.
    virtual void AddTool(const ToolItem& item, int position) = 0;
    // The flat look with a bottom border line.
    virtual void SetBottomBorder(int onOff) = 0;
    virtual int ItemCount() = 0;
    // The button of a command id (released with ReleaseICustButton), or null.
    virtual ICustButton* GetICustButton(int id) = 0;
    // The window of a control item, or null.
    virtual HWND GetItemWindow(int id) = 0;
    virtual HWND GetWindow() = 0;

protected:
    ~ICustToolbar() = default;
};

// Registers the custom control window classes for a module; call once at module start.
CORE_API void InitCustomControls(HINSTANCE module);
CORE_API ICustToolbar* GetICustToolbar(HWND control);
CORE_API void ReleaseICustToolbar(ICustToolbar* toolbar);
CORE_API void ReleaseICustButton(ICustButton* button);
