// State rules of a toolbar button; faulty arguments are corrected, never trusted.
#include "ToolbarButton.h"

namespace hostcore {

namespace {
constexpr int kDefaultFlyOffDelay = 300;  // ms, when the caller gives a negative delay
constexpr int kMaxFlyOffFaces = 64;       // a fly-off beyond this is a caller's fault
}  // namespace

ToolbarButton::ToolbarButton(int id, bool check, const ToolImages& images)
    : id_(id), check_(check), images_(images) {}

const ToolImages& ToolbarButton::CurrentFace() const {
    return faces_.empty() ? images_ : faces_[static_cast<size_t>(currentFace_)];
}

int ToolbarButton::ImageFor(const ToolImages& face, bool shownPressed) const {
    if (enabled) return shownPressed ? face.pressed : face.released;
    return shownPressed ? face.pressedDisabled : face.releasedDisabled;
}

void ToolbarButton::SetFlyOff(int count, const ToolImages* faces, int delay, int initialIndex, int direction,
                              int columns) {
    faces_.clear();
    currentFace_ = 0;
    if (!faces || count <= 0) return;
    if (count > kMaxFlyOffFaces) count = kMaxFlyOffFaces;
    faces_.assign(faces, faces + count);
    delay_ = delay < 0 ? kDefaultFlyOffDelay : delay;
    direction_ = (direction >= FLY_UP && direction <= FLY_RIGHT) ? direction : FLY_DOWN;
    columns_ = columns < 1 ? 1 : columns;
    SetCurrentFlyOff(initialIndex);
}

bool ToolbarButton::SetCurrentFlyOff(int index) {
    if (index < 0 || index >= static_cast<int>(faces_.size())) return false;
    currentFace_ = index;
    return true;
}

}  // namespace hostcore
