// Finds the plug-in's diagram windows in this process: the frame (top-level, class
// "QuilloView"), its client window ("QuilloClient"), the toolbar dialog and its
// "CustToolBar" control.
#pragma once

#include <windows.h>
#include <string>

namespace scenehost {
namespace automation {

struct DiagramWindows {
    HWND frame = nullptr;
    HWND client = nullptr;
    HWND toolbarDialog = nullptr;
    HWND toolbar = nullptr;
};

DiagramWindows FindDiagramWindows();

// The first descendant of parent whose class is className, or null.
HWND FindDescendantOfClass(HWND parent, const char* className);

std::string WindowClassName(HWND window);
std::string WindowText(HWND window);

}  // namespace automation
}  // namespace scenehost
