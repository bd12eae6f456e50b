// The scenehost application as its automation, its panes and its command panel see it:
// the main window, the utilities of the loaded plug-ins, the scene document and the log.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace scenehost {

class HostApp {
public:
    static HostApp& Get();

    HWND MainWindow() const;

    // Utility plug-ins (super class 4128), by class name, in load order.
    std::vector<std::string> UtilityNames() const;
    // Begins editing of the named utility (ending the open one first); adds its page.
    bool OpenUtility(const std::string& className);
    // Ends editing of the open utility and removes its page.
    void CloseUtility();
    std::string OpenUtilityName() const;  // "" when none
    HWND UtilityPage() const;             // the open utility's command-panel page, or null

    // The scene document. Interactive callers ask to save unsaved changes first; the
    // automation passes askToSave = false.
    bool NewScene(bool askToSave);
    bool LoadScene(const std::string& path, bool askToSave, std::string* error);
    bool SaveScene(const std::string& path, std::string* error);
    // Adds a glTF file's nodes to the scene as one undo entry.
    bool ImportScene(const std::string& path, std::string* error);
    bool IsDirty() const;
    // The main window's caption ("" when there is none).
    std::string MainWindowTitle() const;
    std::string DocumentPath() const;

    // The log file (--log), DebugPrint included.
    void Log(const std::string& line);
    // A listener that also receives every DebugPrint text (the automation reads the
    // plug-in's diagnostic dump through it); an empty function removes it.
    void SetDebugTap(std::function<void(const std::string&)> tap);

    // Repaints the explorer and viewport panes now.
    void RefreshPanes();

    // The host message loop's own translation of one message: plug-in accelerator
    // tables, the host's keys, the utility pages' dialog keys. True when it consumed
    // msg (then it must not be dispatched).
    bool TranslateHostMessage(MSG* msg);
    // Translates and dispatches every message already queued, as the host's loop would.
    void ProcessPendingMessages();

private:
    HostApp() = default;
};

}  // namespace scenehost
