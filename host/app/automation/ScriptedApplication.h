// What the automation needs of the host application it drives: the log, the message
// loop's own translation, the scene document and the utility panel. The application
// implements it and hands itself to the automation's entry points; the automation knows
// nothing else of it.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

class ScriptedApplication {
public:
    // A line of the host's log (--log). May be called from a second thread (a script's
    // time limit).
    virtual void LogLine(const std::string& line) = 0;
    // A listener that also receives every DebugPrint text (the dump reads the plug-in's
    // report through it); an empty function removes it.
    virtual void SetDebugTap(std::function<void(const std::string&)> tap) = 0;

    // The host message loop's own translation of one message: plug-in accelerator tables,
    // the host's keys, the utility pages' dialog keys. True when it consumed msg (then it
    // must not be dispatched).
    virtual bool TranslateHostMessage(MSG* msg) = 0;

    // The scene document. A script never has the user asked to save: askToSave is false.
    virtual bool NewScene(bool askToSave) = 0;
    virtual bool LoadScene(const std::string& path, bool askToSave, std::string* error) = 0;
    virtual bool SaveScene(const std::string& path, std::string* error) = 0;
    // Adds a glTF file's nodes to the scene as one undo entry.
    virtual bool ImportScene(const std::string& path, std::string* error) = 0;
    virtual bool IsDirty() const = 0;
    // The main window, whose menu bar scripts drive (null once it is gone), and its caption
    // ("" when there is none).
    virtual HWND MainWindowHandle() const = 0;
    virtual std::string MainWindowTitle() const = 0;

    // Utility plug-ins (super class 4128), by class name, in load order.
    virtual std::vector<std::string> UtilityNames() const = 0;
    // Begins editing of the named utility (ending the open one first) and adds its page;
    // false once the main window is gone.
    virtual bool OpenUtility(const std::string& className) = 0;
    virtual std::string OpenUtilityName() const = 0;  // "" when none
    virtual HWND UtilityPage() const = 0;             // the open utility's page, or null

protected:
    ~ScriptedApplication() = default;
};

}  // namespace automation
}  // namespace scenehost
