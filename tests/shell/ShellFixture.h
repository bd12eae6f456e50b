// The plug-in DLL as the host sees it: loaded with LoadLibraryA from bin/plugins, its
// utility's page created through the real host core's command-panel hooks inside a test
// window, message boxes answered and recorded, DebugPrint captured (the view's state is
// read from the "Test" command's JSON), and the toolbar read through the core.
#pragma once

#include "../support/Win32TestKit.h"

#include "HostSdk.h"
#include "QuilloIds.h"
#include "hostcore/Application.h"
#include "hostcore/Scene.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

struct MessageBoxSeen {
    std::string caption;
    std::string text;
};

// Process-wide: the DLL is loaded once and stays loaded.
class PluginHost {
public:
    static PluginHost& Get();

    HMODULE module = nullptr;
    LibDescriptionFn libDescription = nullptr;
    LibNumberClassesFn libNumberClasses = nullptr;
    LibClassDescFn libClassDesc = nullptr;
    LibVersionFn libVersion = nullptr;
    UtilityObject* utility = nullptr;

    HWND mainWindow = nullptr;   // the host's main window: owner of the frame
    HWND panelWindow = nullptr;  // parent of the utility's page
    HWND page = nullptr;         // the page, while the utility is being edited

    // Every DebugPrint text since the last ClearLog.
    std::string log;
    // The log as it was right after the module was loaded.
    std::string loadLog;
    void ClearLog() { log.clear(); }

    std::vector<MessageBoxSeen> messageBoxes;
    // Modal dialogs are recorded and answered with OK unless a test drives them itself.
    bool answerDialogs = true;
    struct PanelMouse {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<PanelMouse> panelMouse;
    struct Registration {
        HWND window;
        HACCEL table;
        bool registered;
    };
    std::vector<Registration> accelerators;
    struct PageRequest {
        HINSTANCE module;
        int dialogId;
        std::string title;
    };
    std::vector<PageRequest> pageRequests;

    void BeginEditing();
    void EndEditing();

    // Changes the host core's application hooks for a test; the next call's change is made
    // to what this one left.
    void ChangeHooks(const std::function<void(hostcore::ApplicationHooks&)>& change);

private:
    PluginHost();
    hostcore::ApplicationHooks hooks_;
    std::unique_ptr<testkit::DialogWatcher> dialogAnswers_;
};

// Each test starts with the utility open, no view, and a small scene:
// root -> Box01 -> (Sphere01, Light01), root -> Camera01.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static PluginHost& host() { return PluginHost::Get(); }
    static hostcore::Scene& scene() { return hostcore::Scene::Get(); }

    // Presses a button of the utility's page the way a click does.
    static void PressPage(int id);
    static void Show() { PressPage(IDC_SHOW); }
    static void Hide() { PressPage(IDC_HIDE); }
    static void Close() { PressPage(IDC_CLOSE); }

    static std::vector<HWND> FrameWindows();
    static HWND Frame();
    static HWND ToolbarDialog();
    static HWND Toolbar();
    static HWND ClientWindow();

    // The view's state from the "Test" command, or null without a frame window.
    static nlohmann::json View();
    static std::vector<std::string> Names(const nlohmann::json& view);
    // left, right, top, bottom of every box in table order.
    static std::vector<float> Boxes(const nlohmann::json& view);

    static std::vector<int> PressedButtons();
    static std::vector<int> ToolbarIds();
    // Clicks a toolbar button with the left button, as the user does.
    static void ClickButton(int id);
    // Picks a fly-off face the way the user does: hold the button, click the face.
    static void ChooseFace(int id, int face);
    static void Command(int id);
    // Sends a key to the frame with exactly the given modifiers held.
    static void Key(int virtualKey, bool ctrl = false);

    static std::string ToolTip(int id);

    // Runs open, which opens a modal dialog of the view, and steps inside that dialog's
    // own loop once it is up (instead of answering it with OK); true when a dialog opened.
    using DialogSteps = std::function<void(HWND dialog)>;
    static bool InNextDialog(DialogSteps steps, const std::function<void()>& open);
    // Runs the thread's messages until done() (testkit::PumpUntil).
    static bool PumpUntil(const std::function<bool()>& done) { return testkit::PumpUntil(done); }

    // The plug-in's live handles and node windows as its last trace of them says
    // ("gdi=.. user=.. host=.. windows=..").
    static std::string TracedHandles();
    // One count of such a trace ("caught", "windows" …), or -1 when it has none.
    static int TracedCount(const std::string& trace, const std::string& name);

private:
    std::string handlesAtStart_;
};

}  // namespace shelltest
