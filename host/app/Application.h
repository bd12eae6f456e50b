// The running host application: the main window and its panes, the scene document, the
// plug-ins and their utilities, the registered accelerators, the log, and the hooks
// through which the core's Interface reaches all of them. One per process at a time. It is
// the application the automation drives.
#pragma once

#include "automation/ScriptedApplication.h"
#include "plugins/AcceleratorRegistry.h"
#include "document/Document.h"
#include "startup/HostLog.h"
#include "plugins/PluginRegistry.h"
#include "HostSdk.h"
#include "hostutil/Win32Handles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenehost {

class HostCommands;
class MainWindow;
class SceneEdits;
class UtilityHost;

struct AppOptions {
    std::string pluginsDir;   // "" : the plugins folder beside the executable
    std::string logPath;      // "" : no log file
    bool quitOnClose = true;  // the main window's end ends the message loop
    int showCommand = SW_SHOW;
};

class Application final : public automation::ScriptedApplication {
public:
    explicit Application(AppOptions options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Log, main window, hooks and plug-ins; the scene is left as it is.
    bool Start(std::string* error);

    HWND MainWindowHandle() const override;
    MainWindow& Main() { return *main_; }
    Document& Doc() { return document_; }
    HostLog& Log() { return log_; }
    PluginRegistry& Plugins() { return plugins_; }
    UtilityHost& Utilities() { return *utilities_; }
    AcceleratorRegistry& Accelerators() { return accelerators_; }
    SceneEdits& Edits() { return *sceneEdits_; }
    HostCommands& Commands() { return *commands_; }
    HFONT UiFont() const { return uiFont_.get(); }
    const std::string& ExecutableDir() const { return exeDir_; }

    // New, Open and Exit ask to save unsaved changes when asked to.
    bool NewScene(bool askToSave) override;
    bool LoadScene(const std::string& path, bool askToSave, std::string* error) override;
    bool SaveScene(const std::string& path, std::string* error) override;
    // Adds a glTF file's nodes to the scene as one undo entry.
    bool ImportScene(const std::string& path, std::string* error) override;
    bool IsDirty() const override { return document_.IsDirty(); }
    std::string MainWindowTitle() const override;
    void LoadDemoScene();
    // Asks to save, then closes the main window; false when the user cancelled.
    bool RequestExit();
    bool ExitRequested() const { return exitRequested_; }

    // Host commands of Interface::RunCommand.
    void RunHostCommand(int command);
    std::string Directory(int which) const;

    // Utility plug-ins by class name, in load order; opening one needs the main window.
    std::vector<std::string> UtilityNames() const override;
    bool OpenUtility(const std::string& className) override;
    std::string OpenUtilityName() const override;
    HWND UtilityPage() const override;

    // The message loop's translation: plug-in accelerators, the host's keys, the
    // utility pages' dialog keys. True when msg was consumed.
    bool TranslateHostMessage(MSG* msg) override;
    int RunMessageLoop();
    // Dispatches every message already queued (through the same translation).
    void ProcessPendingMessages();

    void LogLine(const std::string& line) override { log_.Line(line); }
    void SetDebugTap(std::function<void(const std::string&)> tap) override { log_.SetTap(std::move(tap)); }
    void OnSceneChanged();
    void OnMainWindowDestroyed();

private:
    void InstallHooks();
    // The host's log keeps what a plug-in asked of the viewports.
    void LogViewportRedraw(TimeValue t, DWORD flags, ReferenceTarget* changed);
    void RemoveHooks();
    void CreateUiFont();
    // A plug-in's progress, shown in the status bar like a document operation's; its end
    // is logged with how long it took.
    void StartPluginProgress(const std::string& title);
    void UpdatePluginProgress(int permille);
    void EndPluginProgress();

    AppOptions options_;
    std::string exeDir_;
    std::string helpDir_;
    HostLog log_;
    PluginRegistry plugins_;
    AcceleratorRegistry accelerators_;
    Document document_;
    hostutil::UniqueFont uiFont_;
    std::unique_ptr<SceneEdits> sceneEdits_;
    std::unique_ptr<HostCommands> commands_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<UtilityHost> utilities_;
    std::unique_ptr<class OperationProgress> pluginProgress_;
    std::string pluginProgressTitle_;
    bool exitRequested_ = false;
};

}  // namespace scenehost
