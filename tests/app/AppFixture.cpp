// The tests' fixture and input helpers.
#include "AppFixture.h"

#include "hostcore/Undo.h"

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

std::vector<ModalAnswer*> g_answers;

struct CommonControls {
    CommonControls() {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
    }
};

std::string ExeDir() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/"));
}

std::string WindowText(HWND w) {
    char buffer[1024] = "";
    GetWindowTextA(w, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

std::string TestPluginDir() { return ExeDir() + "\\app-test-plugins"; }

std::string TempPath(const std::string& name) {
    char dir[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "scenehost-app-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void AppTest::SetUp() {
    static CommonControls controls;
    Scene::Get().Reset();
    logPath = TempPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    scenehost::AppOptions options;
    options.pluginsDir = TestPluginDir();
    options.logPath = logPath;
    options.quitOnClose = false;
    app = std::make_unique<scenehost::Application>(options);
    std::string error;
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
    : caption_(std::move(caption)), act_(std::move(act)) {
    g_answers.push_back(this);
    timer_ = SetTimer(nullptr, 0, 20, &ModalAnswer::OnTimer);
}

ModalAnswer::~ModalAnswer() {
    if (timer_) KillTimer(nullptr, timer_);
    g_answers.erase(std::remove(g_answers.begin(), g_answers.end(), this), g_answers.end());
}

std::function<void(HWND)> ModalAnswer::Press(int button) {
    return [button](HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); };
}

void CALLBACK ModalAnswer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    const std::vector<ModalAnswer*> answers = g_answers;
    for (ModalAnswer* a : answers) a->Poll();
}

void ModalAnswer::Poll() {
    if (answered_) return;
    HWND found = nullptr;
    struct Search {
        const std::string* caption;
        HWND* found;
    } search{&caption_, &found};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            char cls[32] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) == "#32770" && IsWindowVisible(w) && WindowText(w) == *s->caption) {
                *s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!found) return;
    answered_ = true;
    // A message box keeps its text in the static control 0xFFFF.
    if (HWND text = GetDlgItem(found, 0xFFFF)) text_ = WindowText(text);
    act_(found);
}

void PostClick(HWND window, POINT at, WPARAM keys) {
    LPARAM lp = MAKELPARAM(at.x, at.y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, lp);
    PostMessageA(window, WM_LBUTTONUP, keys, lp);
}

HeldKeys::HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

}  // namespace apptest
