// The plug-in unloaded and loaded again in one host process: the module takes its window
// classes with it, so a second copy (which may load elsewhere) never meets classes whose
// procedures point into freed code, and its view works as the first one did.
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

// Loads the plug-in, shows its view over a small scene, checks the frame, closes the view
// and unloads the module again.
void ShowAndCloseOnce() {
    HMODULE module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(module, nullptr);
    auto classDesc = reinterpret_cast<LibClassDescFn>(reinterpret_cast<void*>(GetProcAddress(module, "LibClassDesc")));
    ASSERT_NE(classDesc, nullptr);
    auto* utility = static_cast<UtilityObject*>(classDesc(0)->Create(0));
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

}  // namespace
