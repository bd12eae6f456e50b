// The tests' fixture and input helpers.
#include "AppFixture.h"

#include "hostcore/Undo.h"
#include "hostutil/Win32Handles.h"

#include <commctrl.h>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <fstream>
#include <sstream>

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

namespace apptest {

namespace {

// Gives each AppTest a started Application over an emptied scene, and drives its windows by
// messages. SetUp builds and pumps the application, and TearDown undoes that in reverse. Command
// sends its message and so returns only when the command is done, while PostClick only queues its
// messages until the test pumps. A ModalAnswer must therefore exist before the command that opens
// its dialog, since its watcher acts from inside that call.
struct CommonControls {
    CommonControls() {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
    }
};

// Cuts at the last separator of either kind, so C:\bin\t.exe gives C:\bin with no trailing
// backslash; callers add their own.
std::string ExeDir() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/"));
}

}  // namespace

std::string TestPluginDir() { return ExeDir() + "\\app-test-plugins"; }

std::string TempPath(const std::string& name) { return testkit::TempPath("scenehost-app", name); }

void AppTest::SetUp() {
    // A function static, so the control classes are registered once, by the first test, before any
    // application window is made.
    static CommonControls controls;
    Scene::Get().Reset();
    logPath = TempPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    scenehost::AppOptions options;
    options.pluginsDir = TestPluginDir();
    options.logPath = logPath;
    options.quitOnClose = false;
    app = std::make_unique<scenehost::Application>(options);
    std::string error;
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(app->Start(&error)) << error;
    Pump();
}

void AppTest::TearDown() {
    app.reset();
    Scene::Get().Reset();
    DeleteFileA(logPath.c_str());
}

HostNode* AppTest::Make(const std::string& name, HostNode* parent, NodeKind kind) {
    return Scene::Get().CreateNode(kind, name, parent);
}

void AppTest::Command(UINT id) { SendMessageA(app->MainWindowHandle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

ModalAnswer::ModalAnswer(std::string caption, std::function<void(HWND)> act)
    : caption_(std::move(caption)), act_(std::move(act)), watcher_([this](HWND box) { Offer(box); }) {}

std::function<void(HWND)> ModalAnswer::Press(int button) {
    // Posted, not sent, so Offer returns before the box handles the click and closes.
    return [button](HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); };
}

void ModalAnswer::Offer(HWND window) {
    // Boxes with another caption are left alone, so several answers can wait at once, each for its
    // own box.
    if (answered_ || testkit::WindowText(window) != caption_) return;
    // Set before act_ runs, so a window that appears during it is not answered as well.
    answered_ = true;
    // A message box keeps its text in the static control 0xFFFF.
    if (HWND text = GetDlgItem(window, 0xFFFF)) text_ = testkit::WindowText(text);
    act_(window);
}

std::vector<COLORREF> ClientPixels(HWND window, bool freshPaint) {
    RECT client;
    GetClientRect(window, &client);
    hostutil::WindowDc screen(window);
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(screen.get());
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(screen.get(), client.right, client.bottom);
    // Declared after the bitmap and so destroyed first: the bitmap is out of the context before it
    // is deleted.
    hostutil::SelectGuard selected(memory.get(), bitmap.get());
    if (freshPaint)
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
    else
        BitBlt(memory.get(), 0, 0, client.right, client.bottom, screen.get(), 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    // Row by row from the top: in a client area 3 wide, pixel (1, 1) is at index 1 * 3 + 1 = 4.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(memory.get(), x, y));
    return pixels;
}

std::string StatusText(HWND statusBar, int part) {
    char text[256] = "";
    SendMessageA(statusBar, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

void PostClick(HWND window, POINT at, WPARAM keys) {
    LPARAM lp = MAKELPARAM(at.x, at.y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, lp);
    PostMessageA(window, WM_LBUTTONUP, keys, lp);
}

}  // namespace apptest
