// The plug-in unloaded and loaded again in one host process: the module takes its window
// classes with it, so a second copy (which may load elsewhere) never meets classes whose
// procedures point into freed code, and its view works as the first one did.
#include "../support/Win32TestKit.h"

#include "HostSdk.h"
#include "QuilloIds.h"
#include "hostcore/Application.h"
#include "hostcore/Scene.h"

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

// Loads the plug-in, shows its view over a small scene, checks the frame, closes the view
// and unloads the module again.
void ShowAndCloseOnce() {
    HMODULE module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(module, nullptr);
    UtilityObject* utility = UtilityOf(module);
    ASSERT_NE(utility, nullptr);
    NoPanel panel;
    utility->BeginEditing(GetCOREInterface(), &panel);
    ASSERT_NE(page, nullptr);
    SendMessageA(GetDlgItem(page, IDC_SHOW), BM_CLICK, 0, 0);  // Show
    HWND frame = FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(FindWindowExA(frame, nullptr, QUILLO_CLIENT_CLASS_NAME, nullptr), nullptr);
    SendMessageA(frame, WM_SIZE, 0, MAKELPARAM(500, 300));  // reaches the frame's own procedure
    SendMessageA(GetDlgItem(page, IDC_CLOSE), BM_CLICK, 0, 0);   // Close
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
    utility->EndEditing(GetCOREInterface(), &panel);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("quilloview.dll"), nullptr) << "the module is really gone";
    WNDCLASSA left = {};
    EXPECT_FALSE(GetClassInfoA(module, QUILLO_FRAME_CLASS_NAME, &left)) << "the frame's class went with the module";
    EXPECT_FALSE(GetClassInfoA(module, QUILLO_CLIENT_CLASS_NAME, &left)) << "the client's class went with the module";
}

TEST(PluginReload, ASecondLoadOfTheModuleShowsItsViewAgain) {
    InstallHooks();
    hostcore::Scene::Get().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
    hostcore::Scene::Get().Reset();
}

// A module unloaded while its view is open: the view's windows, whose procedures are the
// module's code, go first, and the next load shows a view again.
TEST(PluginReload, AnUnloadWithTheViewOpenClosesItFirst) {
    InstallHooks();
    hostcore::Scene::Get().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    HMODULE module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(module, nullptr);
    UtilityObject* utility = UtilityOf(module);
    ASSERT_NE(utility, nullptr);
    NoPanel panel;
    utility->BeginEditing(GetCOREInterface(), &panel);
    SendMessageA(GetDlgItem(page, IDC_SHOW), BM_CLICK, 0, 0);
    ASSERT_NE(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
    utility->EndEditing(GetCOREInterface(), &panel);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr);
    WNDCLASSA left = {};
    EXPECT_FALSE(GetClassInfoA(module, QUILLO_FRAME_CLASS_NAME, &left)) << "the frame's class went with the module";
    ASSERT_NO_FATAL_FAILURE(ShowAndCloseOnce());
    hostcore::Scene::Get().Reset();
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
TEST(PluginReload, AnUnloadWithACloseStillWaitingLeavesNoTimerAndNoWindow) {
    InstallHooks();
    hostcore::Scene::Get().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    HMODULE module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(module, nullptr);
    UtilityObject* utility = UtilityOf(module);
    ASSERT_NE(utility, nullptr);
    NoPanel panel;
    utility->BeginEditing(GetCOREInterface(), &panel);
    SendMessageA(GetDlgItem(page, IDC_SHOW), BM_CLICK, 0, 0);
    HWND frame = FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr);
    ASSERT_NE(frame, nullptr);

    {
        testkit::DialogWatcher watcher(PressCloseInTheFirstBox);
        SendMessageA(frame, WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(closePressed);
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), frame) << "the close waits for the message loop";
    ASSERT_TRUE(TimerDue());

    utility->EndEditing(GetCOREInterface(), &panel);
    EXPECT_TRUE(FreeLibrary(module));

    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        << "a timer whose procedure went with the module";
    EXPECT_EQ(FindWindowA(QUILLO_FRAME_CLASS_NAME, nullptr), nullptr) << "the close was carried out at the unload";
    hostcore::Scene::Get().Reset();
}

}  // namespace
