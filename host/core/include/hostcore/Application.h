// What the core's Interface needs from the application: windows, font, viewports, the
// node-properties command, the command panel and accelerator registration. The
// application installs these hooks; without them the interface answers harmlessly
// (null windows, no pages), which is what the core's own tests use.
#pragma once

#include "HostSdk.h"
#include <functional>
#include <string>

namespace hostcore {

struct ApplicationHooks {
    std::function<HWND()> mainWindow;
    std::function<HFONT()> uiFont;
    std::function<void()> redrawViewports;
    // A plug-in's RedrawViewports, with what it passed (before the redraw itself).
    std::function<void(TimeValue, DWORD, ReferenceTarget*)> viewportRedrawAsked;
    std::function<void(int)> runCommand;
    std::function<std::string(int)> directory;
    std::function<HWND(HINSTANCE, int, DLGPROC, const char*, LPARAM)> addPanelPage;
    std::function<void(HWND)> removePanelPage;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> panelMouseMessage;
    std::function<void(HWND, HACCEL)> registerAccelerators;
    std::function<void(HWND, HACCEL)> unregisterAccelerators;
    // Asks the user to name a new group (a modal prompt, as the application's own Group
    // command does); false when the user cancelled. Without it a free name is chosen.
    std::function<bool(std::string* name)> askGroupName;
    // A plug-in's progress display (Interface::ProgressStart, ProgressUpdate, ProgressEnd).
    std::function<void(const std::string& title)> progressStart;
    std::function<void(int permille)> progressUpdate;
    std::function<void()> progressEnd;
};

CORE_API void SetApplicationHooks(const ApplicationHooks& hooks);
CORE_API int RedrawViewportsCount();  // how often plug-ins asked; for tests and the log
// Discards every undo record and node while the plug-ins are still loaded; the
// application calls it before unloading them at exit.
CORE_API void Shutdown();
// Tells every plug-in registered for code (RegisterNotification), in registration order;
// a plug-in may unregister itself or others meanwhile.
CORE_API void BroadcastNotification(int code, void* callParam = nullptr);

}  // namespace hostcore
