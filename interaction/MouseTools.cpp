#include "interaction/MouseTools.h"

#include "base/ModalLoop.h"
#include "base/Truncate.h"
#include "commands/NodeCommands.h"
#include "interaction/BoxMove.h"
#include "interaction/ContextMenu.h"
#include "interaction/ToolMode.h"
#include "layout/ViewTransform.h"
#include "resources/PublishedTexts.h"
#include "selection/DiagramSelection.h"

#include <cmath>

namespace quillo {
namespace {

// The single-precision 1.02 widened to double: the zoom per pixel of the Zoom tool's
// vertical motion and per tenth of a wheel delta.
const double kZoomBase = static_cast<double>(1.02f);
constexpr int kWheelDivisor = 10;

POINT PositionOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

float ZoomFactor(int exponent) { return static_cast<float>(std::pow(kZoomBase, exponent)); }

POINT CentreOf(const NodeWindow& w) {
    const PointF c = w.Box().Centre();
    return {TruncateToInt(c.x), TruncateToInt(c.y)};
}

}  // namespace

void MouseTools::BeginMessage(QuilloClient& client, HWND window, UINT message, WPARAM wParam) {
    keys_ = KeyState::Read();
    // A drag begun under an override, or overridden since, keeps its tool to its release.
    if (overridden_ && Dragging()) return;
    const WPARAM buttons = IsMouseMessage(message) ? LOWORD(wParam) : 0;
    int tool = client.toolMode;
    bool overridden = true;
    if (keys_.alt && keys_.shift && (buttons & MK_LBUTTON))
        tool = TOOL_PAN;
    else if (keys_.alt && keys_.shift && (buttons & MK_RBUTTON))
        tool = TOOL_ZOOM;
    else if (keys_.space)
        tool = TOOL_PAN;
    else
        overridden = false;
    // Without a drag the override is this message's only: it ends with the keys.
    overridden_ = overridden;
    SetEffectiveTool(window, tool);
}

void MouseTools::SetEffectiveTool(HWND window, int tool) {
    if (tool == effectiveTool_) return;
    // The band or the lines belong to the tool that drew them.
    feedback_.Erase(window);
    feedbackFlag_ = false;
    effectiveTool_ = tool;
}

void MouseTools::ShowCursor(QuilloClient& client, POINT at) {
    SetCursor(Hits(client).CursorAt(at.x, at.y, effectiveTool_, feedbackFlag_, keys_));
}

void MouseTools::OnSetCursor(QuilloClient& client) { ShowCursor(client, pointer_); }

void MouseTools::QuietTooltip(QuilloClient& client, bool quiet) {
    if (quiet == tooltipQuiet_) return;
    tooltipQuiet_ = quiet;
    if (HWND tooltip = client.TooltipWindow()) SendMessageA(tooltip, TTM_ACTIVATE, quiet ? FALSE : TRUE, 0);
}

void MouseTools::BeginDrag(HWND window, Button button, LPARAM lParam) {
    feedback_.Erase(window);
    feedbackFlag_ = false;
    band_ = false;
    pointer_ = previous_ = press_ = PositionOf(lParam);
    dragButton_ = button;
}

void MouseTools::EndDrag(QuilloClient& client, HWND window) {
    feedback_.Erase(window);
    dragButton_ = Button::None;
    feedbackFlag_ = false;
    overridden_ = false;
    band_ = false;
    QuietTooltip(client, false);
    if (window && GetCapture() == window) ReleaseCapture();
}

bool MouseTools::OnPointerMove(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    relay_.Relay(client.TooltipWindow(), window, WM_MOUSEMOVE, wParam, lParam);
    pointer_ = PositionOf(lParam);
    Hits(client).HitBox(pointer_.x, pointer_.y, true);
    if (!Dragging()) return false;
    ShowCursor(client, pointer_);
    DragStep(client, window);
    previous_ = pointer_;
    return true;
}

void MouseTools::DragStep(QuilloClient& client, HWND window) {
    const int dx = pointer_.x - previous_.x, dy = pointer_.y - previous_.y;
    if (effectiveTool_ == TOOL_PAN) {
        if (dx != 0 || dy != 0) ViewTransform(client).PanBy(dx, dy, true);
    } else if (effectiveTool_ == TOOL_ZOOM) {
        // Up enlarges about the press point, down shrinks.
        if (dy != 0) ViewTransform(client).ZoomAbout(ZoomFactor(previous_.y - pointer_.y), press_.x, press_.y);
    } else if (IsEditTool(effectiveTool_) && band_) {
        feedback_.ShowBand(window, press_, pointer_);
        feedbackFlag_ = true;
    } else if (effectiveTool_ == TOOL_MOVE) {
        if (dx != 0 || dy != 0) MoveStep(client, dx, dy);
    } else if (effectiveTool_ == TOOL_LINK) {
        LinkLinesStep(client, window);
    }
}

void MouseTools::MoveStep(QuilloClient& client, int dx, int dy) {
    const bool withChildren = client.alwaysMoveChildren != keys_.ctrl;
    const unsigned long long before = client.GeometryRevision();
    moved_.clear();
    {
        // One repaint for the step, of what the boxes and their lines covered before and
        // after, and one change of the boxes.
        RepaintBatch batch(client);
        BoxEdit edit(client);
        const NodeList& selection = client.Selection();
        for (int i = 0; i < selection.Count(); ++i) MoveBoxBy(*selection[i], dx, dy, withChildren, &moved_);
    }
    painter_.BoxesMoved(client, before, moved_);
    ViewTransform(client).SetScrollBars(extents_.After(client, before, moved_));
    // Boxes are not kept past the message.
    moved_.clear();
}

void MouseTools::LinkLinesStep(QuilloClient& client, HWND window) {
    centres_.clear();
    const NodeList& selection = client.Selection();
    for (int i = 0; i < selection.Count(); ++i) centres_.push_back(CentreOf(*selection[i]));
    feedback_.ShowLines(window, pointer_, centres_);
    feedbackFlag_ = true;
}

void MouseTools::OnLeftPress(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    relay_.Relay(client.TooltipWindow(), window, WM_LBUTTONDOWN, wParam, lParam);
    BeginDrag(window, Button::Left, lParam);
    ShowCursor(client, press_);
    if (IsEditTool(effectiveTool_)) {
        if (NodeWindow* box = Hits(client).HitBox(press_.x, press_.y, false)) {
            ApplyClickRules(client, *box);
            // The box clicked is where the keyboard walks from.
            client.SetFocusBox(box);
        } else
            band_ = true;
    }
    if (band_ || effectiveTool_ == TOOL_LINK) QuietTooltip(client, true);
    SetCapture(window);
}

void MouseTools::ApplyClickRules(QuilloClient& client, NodeWindow& box) {
    DiagramSelection selection(client);
    if (keys_.alt) {
        // With AutoSync the box leaves the diagram's selection when the host reports it.
        if (client.autoSync)
            selection.HostDeselectNode(&box, true);
        else
            selection.RemoveFromSelection(&box, true);
    } else if (keys_.ctrl) {
        selection.AddToSelection(&box, client.autoSync);
    } else {
        // Move and Link keep a selection pressed on, to drag it whole.
        if (effectiveTool_ == TOOL_SELECT || !box.selected) selection.SelectNone(false);
        selection.AddToSelection(&box, client.autoSync);
        if (client.autoSync) selection.RedrawViewports();
    }
}

void MouseTools::OnLeftRelease(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    relay_.Relay(client.TooltipWindow(), window, WM_LBUTTONUP, wParam, lParam);
    ShowCursor(client, pointer_);
    // A release whose press this window did not see (or whose drag ended) edits nothing.
    if (dragButton_ != Button::Left) return;
    if (IsEditTool(effectiveTool_)) {
        if (band_)
            FinishBand(client, window);
        else if (effectiveTool_ == TOOL_LINK)
            FinishLink(client, window);
    }
    EndDrag(client, window);
}

void MouseTools::FinishBand(QuilloClient& client, HWND window) {
    const RECT region = RectBetween(press_, previous_);
    feedback_.Erase(window);
    DiagramSelection selection(client);
    if (keys_.alt) {
        selection.DeselectRegion(region);
        return;
    }
    if (!keys_.ctrl) selection.SelectNone(true);
    selection.SelectRegion(region);
}

void MouseTools::FinishLink(QuilloClient& client, HWND window) {
    feedback_.Erase(window);
    NodeCommands(client).LinkSelectedTo(Hits(client).HitBox(pointer_.x, pointer_.y, false));
}

void MouseTools::OnRightPress(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    relay_.Relay(client.TooltipWindow(), window, WM_RBUTTONDOWN, wParam, lParam);
    rightPressed_ = true;
    // A right drag exists only under an override: Space pans, Alt+Shift zooms.
    if (!overridden_) return;
    BeginDrag(window, Button::Right, lParam);
    ShowCursor(client, press_);
    SetCapture(window);
}

void MouseTools::OnRightRelease(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    relay_.Relay(client.TooltipWindow(), window, WM_RBUTTONUP, wParam, lParam);
    pointer_ = PositionOf(lParam);
    const bool pressedHere = rightPressed_;
    rightPressed_ = false;
    if (dragButton_ == Button::Right) {
        ShowCursor(client, pointer_);
        EndDrag(client, window);
        return;
    }
    // The click of the context menu: pressed here, with no override and no other drag.
    if (!pressedHere || overridden_ || Dragging()) return;
    OpenContextMenu(client, window);
    overridden_ = false;
}

void MouseTools::OpenContextMenu(QuilloClient& client, HWND window) {
    NodeWindow* box = Hits(client).HitBox(pointer_.x, pointer_.y, false);
    client.contextNode = box;
    if (box || !client.navigationTool) {
        POINT screen = pointer_;
        ClientToScreen(window, &screen);
        DebugPrint("\nContext menu at %d, %d", static_cast<int>(screen.x), static_cast<int>(screen.y));
        ContextMenu(client).ShowContextMenu(screen.x, screen.y);
        DebugPrint("\nContext menu closed");
    } else {
        // Pan and Zoom give way to the edit tool used before.
        const int tool = IsEditTool(client.lastEditTool) ? client.lastEditTool : TOOL_SELECT;
        SetToolMode(client, tool);
        if (ViewHost* view = client.View()) view->ClientStateChanged();
    }
    client.contextNode = nullptr;
}

void MouseTools::OnMiddlePress(HWND window, LPARAM lParam) {
    BeginDrag(window, Button::Middle, lParam);
    overridden_ = true;
    SetEffectiveTool(window, TOOL_PAN);
    SetCapture(window);
}

void MouseTools::OnMiddleRelease(QuilloClient& client, HWND window) {
    if (dragButton_ == Button::Middle) EndDrag(client, window);
}

void MouseTools::OnCaptureChanged(QuilloClient& client, HWND window, HWND gaining) {
    if (gaining == window || !Dragging()) return;
    EndDrag(client, window);
}

void MouseTools::OnDestroy() {
    feedback_.Forget();
    dragButton_ = Button::None;
    feedbackFlag_ = overridden_ = band_ = rightPressed_ = false;
    // Its tooltip goes with it; the next window's starts active.
    tooltipQuiet_ = false;
}

void MouseTools::OnDoubleClick(HWND window) {
    ShowMessageBox(window, kDoubleClickText, kDoubleClickCaption, MB_OK);
}

void MouseTools::OnWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam) {
    POINT p = PositionOf(lParam);
    ScreenToClient(window, &p);
    // A delta below 10 in size makes the exponent 0, a zoom by 1: nothing to do.
    const int exponent = static_cast<short>(HIWORD(wParam)) / kWheelDivisor;
    if (exponent == 0) return;
    ViewTransform(client).ZoomAbout(ZoomFactor(exponent), p.x, p.y);
}

float MouseTools::WheelZoomFactor(int delta) { return ZoomFactor(delta / kWheelDivisor); }

}  // namespace quillo
