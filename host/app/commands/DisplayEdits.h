// The menus' display edits (Display, Time, and Edit's "Look At" and "Material Colour
// Key"): which categories are hidden from view, the current time, the targets the
// selected nodes look at and the colour keys of their materials.
#pragma once

#include "hostcore/Scene.h"

#include <windows.h>
#include <string>

namespace scenehost {

// Ticks per frame: the Time menu steps a frame at a time.
constexpr TimeValue kTicksPerFrame = 160;

class DisplayEdits {
public:
    void SetOwner(HWND owner) { owner_ = owner; }

    // Hides the kind's category from view, or shows it again.
    void ToggleCategory(hostcore::NodeKind kind);
    static bool CategoryHidden(hostcore::NodeKind kind);

    void GoToStart();
    void StepFrames(int frames);
    void GoToTimeAsked();

    // The selected nodes look at a node picked from a list ("(nothing)" ends their look).
    void LookAtAsked();
    // Keys the selected nodes' materials at the current time with a colour asked for.
    void KeyMaterialsAsked();

private:
    void Tell(const std::string& text) const;

    HWND owner_ = nullptr;
};

}  // namespace scenehost
