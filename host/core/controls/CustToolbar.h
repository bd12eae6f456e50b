// The custom toolbar control behind the window class "CustToolBar": a row of separators,
// check and push buttons and embedded child controls, laid out left to right. Clicks
// and right clicks go to the parent as WM_COMMAND, tool tip texts are asked of the
// parent, child controls' notifications are passed on to it.
#pragma once

#include "FlyOffPopup.h"
#include "ToolbarButton.h"
#include <commctrl.h>
#include <memory>
#include <vector>

namespace hostcore {

struct ToolbarEntry {
    ToolItemKind kind = TOOL_SEPARATOR;
    int id = 0;
    int width = 0, height = 0;
    RECT rect{};                            // toolbar client coordinates
    std::unique_ptr<ToolbarButton> button;  // check and push buttons
    HWND control = nullptr;                 // control items; null when creation failed
};

class CustToolbar {
public:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The toolbar object of a "CustToolBar" window; null for any other window.
    static CustToolbar* FromWindow(HWND window);

    HWND Window() const { return window_; }
    HIMAGELIST Images() const { return images_; }
    void SetImages(HIMAGELIST images);
    void AddTool(const ToolItem& item, int position);
    void SetBottomBorder(bool on);
    const std::vector<std::unique_ptr<ToolbarEntry>>& Entries() const { return entries_; }
    ToolbarButton* FindButton(int id) const;
    HWND ItemWindow(int id) const;
    // Redraws a button after its state was changed from outside.
    void ButtonChanged(int id);
    void SetCurrentFlyOff(int id, int face, bool notify);

    // Opens a button's fly-off popup, as holding the button down does; the popup or null.
    HWND OpenFlyOff(int id);
    const FlyOffPopup& FlyOff() const { return flyOff_; }
    // From the popup; both close it.
    void FlyOffChosen(int id, int face);
    void FlyOffCancelled();

    void PaintContent(HDC dc) const;

private:
    explicit CustToolbar(HWND window) : window_(window), flyOff_(*this) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnLButtonUp(POINT point);
    void OnRButtonUp(POINT point);
    void OnTimer(UINT_PTR timer);
    void OnCaptureLost();
    LRESULT OnNotify(NMHDR* header);
    void OnCommand(WPARAM wParam, LPARAM lParam);

    ToolbarEntry* FindEntry(int id) const;
    int EntryAt(POINT point) const;
    bool IsShownSunk(size_t index) const;
    void Layout();
    void CreateControl(ToolbarEntry& entry, const ToolItem& item);
    void AddToolTip(const ToolbarEntry& entry);
    void UpdateToolTipRects();
    void ForwardToolTipRequest(NMTTDISPINFOA* request);
    void InvalidateEntry(size_t index);
    void EndPress();
    void Click(ToolbarButton& button);
    void SendCommand(int id, WORD code);

    HWND window_;
    HWND toolTip_ = nullptr;
    HIMAGELIST images_ = nullptr;
    bool bottomBorder_ = false;
    std::vector<std::unique_ptr<ToolbarEntry>> entries_;
    int pressedEntry_ = -1;  // the button held down with the left button, -1 when none
    bool pressInside_ = false;
    FlyOffPopup flyOff_;
};

}  // namespace hostcore
