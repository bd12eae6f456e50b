// The plug-in unloaded and loaded again in one host process: the module takes its window
// classes with it, so a second copy (which may load elsewhere) never meets classes whose
// procedures point into freed code, and its view works as the first one did.
#include "../support/Win32TestKit.h"

#include "HostSdk.h"
#include "QuilloIds.h"
#include "hostcore/ApplicationHooks.h"
#include "hostcore/Scene.h"
#include "hostutil/DiagnosticsHooks.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class NoPanel : public UtilityPanel {
public:
    void CloseUtility() override {}
};

std::string PluginPath() {
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    return path.substr(0, path.find_last_of("\\/") + 1) + "plugins\\quilloview.dll";
}

HWND panelWindow = nullptr;
HWND page = nullptr;

void InstallHooks() {
    if (panelWindow) return;
    panelWindow = CreateWindowExA(0, "STATIC", "panel", WS_POPUP, 0, 0, 200, 400, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    hostcore::ApplicationHooks hooks;
    hooks.mainWindow = [] { return panelWindow; };
    hooks.addPanelPage = [](HINSTANCE module, int dialogId, DLGPROC procedure, const char*, LPARAM param) {
        page = CreateDialogParamA(module, MAKEINTRESOURCEA(dialogId), panelWindow, procedure, param);
        return page;
    };
    hooks.removePanelPage = [](HWND removed) {
        DestroyWindow(removed);
        if (removed == page) page = nullptr;
    };
    hostcore::SetApplicationHooks(hooks);
}

UtilityObject* UtilityOf(HMODULE module) {
    auto classDesc = reinterpret_cast<LibClassDescFn>(reinterpret_cast<void*>(GetProcAddress(module, "LibClassDesc")));
    return classDesc ? static_cast<UtilityObject*>(classDesc(0)->Create(0)) : nullptr;
}

// One load of the module with its utility begun on the host's panel.
struct LoadedModule {
    HMODULE module = nullptr;
    UtilityObject* utility = nullptr;
    NoPanel panel;
};

// Loads the plug-in, begins its utility and shows the view (the page's "Show").
void LoadAndShow(LoadedModule& loaded) {
    loaded.module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(loaded.module, nullptr);
    loaded.utility = UtilityOf(loaded.module);
    ASSERT_NE(loaded.utility, nullptr);
    loaded.utility->BeginEditing(GetCOREInterface(), &loaded.panel);
    ASSERT_NE(page, nullptr);
    SendMessageA(GetDlgItem(page, IDC_SHOW), BM_CLICK, 0, 0);
    ASSERT_NE(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
}

// Ends the utility and unloads the module, whose window classes must go with it.
void EndAndUnload(LoadedModule& loaded) {
    loaded.utility->EndEditing(GetCOREInterface(), &loaded.panel);
    EXPECT_TRUE(FreeLibrary(loaded.module));
    EXPECT_EQ(GetModuleHandleA("quilloview.dll"), nullptr) << "the module is really gone";
    WNDCLASSA left = {};
    EXPECT_FALSE(GetClassInfoA(loaded.module, QUILLO_FRAME_CLASS_NAME, &left)) << "the frame's class went with the module";
    EXPECT_FALSE(GetClassInfoA(loaded.module, QUILLO_CLIENT_CLASS_NAME, &left))
        << "the client's class went with the module";
}

// Shows the view over the scene, checks the frame, closes the view and unloads the module.
void ShowAndCloseOnce() {
    LoadedModule loaded;
    ASSERT_NO_FATAL_FAILURE(LoadAndShow(loaded));
    HWND frame = FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr);
    EXPECT_NE(FindWindowExA(frame, nullptr, QUILLO_CLIENT_CLASS_NAME, nullptr), nullptr);
    SendMessageA(frame, WM_SIZE, 0, MAKELPARAM(500, 300));  // reaches the frame's own procedure
    SendMessageA(GetDlgItem(page, IDC_CLOSE), BM_CLICK, 0, 0);   // Close
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
    EndAndUnload(loaded);
}

// A scene of one node; the plug-in's traces are kept, and none may tell of an error caught
// in its procedures.
class PluginReload : public ::testing::Test {
protected:
    void SetUp() override {
        InstallHooks();
        SetDebugPrintSink([](const char* text, void* out) { *static_cast<std::string*>(out) += text; }, &traces);
        hostcore::Scene::Get().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    }
    void TearDown() override {
        hostcore::Scene::Get().Reset();
        SetDebugPrintSink(nullptr, nullptr);
        EXPECT_EQ(traces.find(QUILLO_CAUGHT_MARKER), std::string::npos) << traces;
    }

    std::string traces;
};

TEST_F(PluginReload, ASecondLoadOfTheModuleShowsItsViewAgain) {
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
}

// A module unloaded while its view is open: the view's windows, whose procedures are the
// module's code, go first, and the next load shows a view again.
TEST_F(PluginReload, AnUnloadWithTheViewOpenClosesItFirst) {
    LoadedModule loaded;
    ASSERT_NO_FATAL_FAILURE(LoadAndShow(loaded));
    EndAndUnload(loaded);
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
}

// Inside the message box of the frame's close box (a modal loop of the view): the page's
// "Close" is pressed, then the box is answered.
HWND openedBox = nullptr;
bool closePressed = false;

void CALLBACK PressCloseInTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SendMessageA(GetDlgItem(page, IDC_CLOSE), BM_CLICK, 0, 0);
    closePressed = true;
    PostMessageA(openedBox, WM_COMMAND, IDOK, 0);
}

void PressCloseInTheFirstBox(HWND box) {
    if (openedBox) return;
    openedBox = box;
    SetTimer(nullptr, 0, 0, PressCloseInTheBox);
}

// A timer's message is due (the module's: the test's own are gone). Asked without taking
// the message, which would leave it in the queue whatever becomes of its timer.
bool TimerDue() {
    for (int waits = 0; waits < 100; ++waits) {
        if (HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
    }
    return false;
}

// "Close" pressed under a modal loop of the view waits for the message loop, through a
// thread timer; a module unloaded before that timer's message came takes the timer with
// it (its procedure is the module's code) and carries out the close as it goes.
TEST_F(PluginReload, AnUnloadWithACloseStillWaitingLeavesNoTimerAndNoWindow) {
    LoadedModule loaded;
    ASSERT_NO_FATAL_FAILURE(LoadAndShow(loaded));
    HWND frame = FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr);

    {
        testkit::DialogWatcher watcher(PressCloseInTheFirstBox);
        SendMessageA(frame, WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(closePressed);
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), frame) << "the close waits for the message loop";
    ASSERT_TRUE(TimerDue());

    EndAndUnload(loaded);

    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        << "a timer whose procedure went with the module";
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr) << "the close was carried out at the unload";
}

}  // namespace
