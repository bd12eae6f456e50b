// The state of one check or push button of the custom toolbar: its images, pressed and
// enabled state, highlight, right-click reporting and fly-off faces. No window of its
// own; the toolbar draws it and turns the mouse into changes of this state.
#pragma once

#include "CustomControls.h"
#include <vector>

namespace hostcore {

class ToolbarButton {
public:
    ToolbarButton(int id, bool check, const ToolImages& images);

    int Id() const { return id_; }
    bool IsCheck() const { return check_; }

    bool pressed = false;
    bool enabled = true;
    bool highlightPressed = false;
    COLORREF highlightColour = RGB(255, 255, 0);
    bool rightClickNotify = false;

    // The four images of the face in use: the current fly-off face or the button's own.
    const ToolImages& CurrentFace() const;
    // The image index to draw for a face when shown pressed or released.
    int ImageFor(const ToolImages& face, bool shownPressed) const;

    void SetFlyOff(int count, const ToolImages* faces, int delay, int initialIndex, int direction, int columns);
    bool HasFlyOff() const { return !faces_.empty(); }
    const std::vector<ToolImages>& Faces() const { return faces_; }
    int CurrentFlyOff() const { return currentFace_; }
    bool SetCurrentFlyOff(int index);  // false when out of range
    int FlyOffDelay() const { return delay_; }
    int FlyOffDirection() const { return direction_; }
    int FlyOffColumns() const { return columns_; }

private:
    int id_;
    bool check_;
    ToolImages images_;
    std::vector<ToolImages> faces_;
    int currentFace_ = 0;
    int delay_ = 300;
    int direction_ = FLY_DOWN;
    int columns_ = 1;
};

}  // namespace hostcore
