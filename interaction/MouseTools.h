// MouseTools: what the client window does with the mouse. One per client window; it keeps
// the mouse-tracking state between messages and acts by the effective tool, which is the
// client's tool unless the keyboard or the middle button overrides it:
//
//   Select  click rules; a press on empty space drags a rubber band (region selection)
//   Move    drags the selection (with descendants by the option and Ctrl)
//   Link    drags lines from the selection to the pointer; the release links to the box
//   Pan     pans by the pointer's motion (also Space, Alt+Shift with the left button, and
//           the middle button, in every tool)
//   Zoom    zooms about the press point by the vertical motion (also Alt+Shift with the
//           right button)
//
// An override applied during a drag holds until that drag's release; without a drag the
// effective tool follows the client's tool and the keys of each message. A drag ends with
// the release of the button that began it, or when the window loses the mouse capture;
// a release that no press of this window began edits nothing. The scene synchronisation
// may free boxes between two messages, so the drag keeps points, not boxes (the Move
// drag's extents keep some, looked at only while nothing has changed the diagram since).
#pragma once

#include "interaction/DragFeedback.h"
#include "interaction/HitTest.h"
#include "interaction/KeyState.h"
#include "interaction/MoveExtents.h"
#include "interaction/TooltipRelay.h"

#include <vector>

namespace quillo {

class MouseTools {
public:
    MouseTools(DiagramPainter& painter, HoverTooltip& tooltip) : painter_(painter), tooltip_(tooltip) {}

    // At the start of every message of the client window: the keys, once, and the
    // effective tool with its overrides.
    void BeginMessage(QuilloClient& client, HWND window, UINT message, WPARAM wParam);

    // True while a drag is tracked.
    bool OnPointerMove(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    void OnLeftPress(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    void OnLeftRelease(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    void OnRightPress(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    void OnRightRelease(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    void OnMiddlePress(HWND window, LPARAM lParam);
    void OnMiddleRelease(QuilloClient& client, HWND window);
    // The capture went to gaining (another window, or none): the drag ends.
    void OnCaptureChanged(QuilloClient& client, HWND window, HWND gaining);
    // The window goes: nothing of a drag is left for the next one.
    void OnDestroy();
    void OnSetCursor(QuilloClient& client);
    static void OnDoubleClick(HWND window);
    static void OnWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    // The zoom factor of a wheel delta (WHEEL_DELTA for one notch forward).
    static float WheelZoomFactor(int delta);

    // Around a paint of the window: the drag's band or lines leave the screen before and
    // return after, so that nothing of them is painted over or left behind.
    void BeforePaint(HWND window) { feedback_.Suspend(window); }
    void AfterPaint(HWND window) { feedback_.Resume(window); }

    int EffectiveTool() const { return effectiveTool_; }
    bool Dragging() const { return dragButton_ != Button::None; }
    bool Overridden() const { return overridden_; }
    const DragFeedback& Feedback() const { return feedback_; }

private:
    enum class Button { None, Left, Right, Middle };

    HitTest Hits(QuilloClient& client) { return HitTest(client, painter_, &tooltip_); }
    void ShowCursor(QuilloClient& client, POINT at);
    void SetEffectiveTool(HWND window, int tool);
    void BeginDrag(HWND window, Button button, LPARAM lParam);
    void EndDrag(QuilloClient& client, HWND window);
    void ApplyClickRules(QuilloClient& client, NodeWindow& box);
    void DragStep(QuilloClient& client, HWND window);
    void MoveStep(QuilloClient& client, int dx, int dy);
    void LinkLinesStep(QuilloClient& client, HWND window);
    void FinishBand(QuilloClient& client, HWND window);
    void FinishLink(QuilloClient& client, HWND window);
    void OpenContextMenu(QuilloClient& client, HWND window);
    // The tooltip stays away while the band or the lines are drawn: showing and hiding
    // it over them would change what they cover.
    void QuietTooltip(QuilloClient& client, bool quiet);

    DiagramPainter& painter_;
    HoverTooltip& tooltip_;
    TooltipRelay relay_;
    DragFeedback feedback_;
    KeyState keys_;

    // Positions, in client coordinates: of the last pointer move, press or right release;
    // at the end of the last drag step; where the drag's button went down.
    POINT pointer_{0, 0};
    POINT previous_{0, 0};
    POINT press_{0, 0};
    int effectiveTool_ = TOOL_NONE;
    // The button whose press began the tracked drag (the drag flag).
    Button dragButton_ = Button::None;
    bool band_ = false;
    // The band or the lines were drawn in this drag (the cursor over a box says so).
    bool feedbackFlag_ = false;
    bool overridden_ = false;
    bool tooltipQuiet_ = false;
    // A right press of this window waits for its release (the context menu's click).
    bool rightPressed_ = false;
    // What a Move step moved, and the extents the scroll bars follow while it drags.
    std::vector<NodeWindow*> moved_;
    MoveExtents extents_;
    std::vector<POINT> centres_;
};

}  // namespace quillo
