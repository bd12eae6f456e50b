// Pictures of windows painted headless: pending paints are done, then the window's own
// pixels are copied from its DC (its whole window DC for a frame) into a 32-bit DIB.
#pragma once

#include "PngWriter.h"

#include <windows.h>
#include <string>

namespace scenehost {
namespace automation {

class ScriptedApplication;

// False (with the reason) for a window that is gone or hidden: a hidden window keeps
// stale pixels, so its picture would lie.
bool CaptureWindow(ScriptedApplication& app, HWND window, bool wholeWindow, Image* image, std::string* error);

}  // namespace automation
}  // namespace scenehost
