// The HostApp facade over the running Application; harmless answers when there is none.
#include "HostApp.h"

#include "Application.h"
#include "windows/MainWindow.h"
#include "plugins/UtilityHost.h"

namespace scenehost {

// Forwards calls from the rest of the host to the current Application and holds no state of its
// own. The methods look up Application::Current() on each call instead of keeping the pointer, so
// the single instance can be used before an application exists and after it has gone. Without one,
// queries return empty, null or false and actions do nothing. Calls that reach the utility host or
// the panes also need a main window.
HostApp& HostApp::Get() {
    static HostApp app;
    return app;
}

HWND HostApp::MainWindow() const {
    Application* app = Application::Current();
    return app ? app->MainWindowHandle() : nullptr;
}

// Reads only the plug-in registry, so it works without a main window, unlike the other utility
// calls.
std::vector<std::string> HostApp::UtilityNames() const {
    std::vector<std::string> names;
    if (Application* app = Application::Current())
        for (const UtilityClass& u : app->Plugins().Utilities()) names.push_back(u.className);
    return names;
}

bool HostApp::OpenUtility(const std::string& className) {
    Application* app = Application::Current();
    // The window test comes before Utilities(), which dereferences a pointer without checking it.
    return app && app->MainWindowHandle() && app->Utilities().Open(className);
}

void HostApp::CloseUtility() {
    Application* app = Application::Current();
    if (app && app->MainWindowHandle()) app->Utilities().Close();
}

std::string HostApp::OpenUtilityName() const {
    Application* app = Application::Current();
    return app && app->MainWindowHandle() ? app->Utilities().OpenName() : std::string();
}

HWND HostApp::UtilityPage() const {
    Application* app = Application::Current();
    return app && app->MainWindowHandle() ? app->Utilities().Page() : nullptr;
}

bool HostApp::NewScene(bool askToSave) {
    Application* app = Application::Current();
    return app && app->NewScene(askToSave);
}

// A missing application is reported through error, which may be null, so callers can tell it from
// a file that failed to load. SaveScene and ImportScene do the same.
bool HostApp::LoadScene(const std::string& path, bool askToSave, std::string* error) {
    Application* app = Application::Current();
    if (!app) {
        if (error) *error = "no host application";
        return false;
    }
    return app->LoadScene(path, askToSave, error);
}

bool HostApp::SaveScene(const std::string& path, std::string* error) {
    Application* app = Application::Current();
    if (!app) {
        if (error) *error = "no host application";
        return false;
    }
    return app->SaveScene(path, error);
}

bool HostApp::ImportScene(const std::string& path, std::string* error) {
    Application* app = Application::Current();
    if (!app) {
        if (error) *error = "no host application";
        return false;
    }
    return app->ImportScene(path, error);
}

std::string HostApp::MainWindowTitle() const {
    HWND window = MainWindow();
    // Captions longer than 511 characters are cut to fit the terminator; without a window the
    // buffer stays "".
    char text[512] = "";
    if (window) GetWindowTextA(window, text, sizeof text);
    return text;
}

bool HostApp::IsDirty() const {
    Application* app = Application::Current();
    return app && app->Doc().IsDirty();
}

std::string HostApp::DocumentPath() const {
    Application* app = Application::Current();
    return app ? app->Doc().Path() : std::string();
}

void HostApp::Log(const std::string& line) {
    if (Application* app = Application::Current()) app->LogLine(line);
}

void HostApp::SetDebugTap(std::function<void(const std::string&)> tap) {
    if (Application* app = Application::Current()) app->Log().SetTap(std::move(tap));
}

void HostApp::RefreshPanes() {
    Application* app = Application::Current();
    if (!app || !app->MainWindowHandle()) return;
    // The scenehost:: prefix is needed because inside this class MainWindow names the member
    // function.
    scenehost::MainWindow& main = app->Main();
    main.RefreshNow();
    // RDW_UPDATENOW makes the explorer paint before the call returns rather than when the message
    // queue next runs dry.
    RedrawWindow(main.Explorer().Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    main.Viewport().Redraw();
}

bool HostApp::TranslateHostMessage(MSG* msg) {
    Application* app = Application::Current();
    // A null msg gives false, the same answer as for a message that was not consumed.
    return app && msg && app->TranslateHostMessage(msg);
}

void HostApp::ProcessPendingMessages() {
    if (Application* app = Application::Current()) app->ProcessPendingMessages();
}

}  // namespace scenehost
