// The main window: panes, layout, menu and the posted refreshes.
#include "windows/MainWindow.h"

#include "document/Document.h"
#include "commands/HostCommands.h"
#include "plugins/UtilityHost.h"
#include "hostcore/Scene.h"

#include <commctrl.h>
#include <algorithm>

namespace scenehost {

namespace {

// Builds the main window, arranges its panes and passes user actions on to the application.
// Creating the window runs OnCreate, which makes the child windows, and OnSize then divides the
// client area among them. Menu commands and closing are forwarded to app_. Changes to the scene or
// document are shown by one posted message that leads to RefreshNow, while progress of a long
// operation is painted at once, since the message loop is not running then.
constexpr const char* kClassName = "SceneHostMain";
constexpr int kExplorerId = 10, kViewportId = 11, kPanelId = 12, kStatusId = 13;
constexpr int kExplorerWidth = 220, kPanelWidth = 230;
constexpr UINT kRefreshMessage = WM_APP + 10;

}  // namespace

bool MainWindow::Create(int showCommand) {
    // A window class takes a system colour as its index plus one, cast to a brush handle.
    if (!RegisterClassOnce(kClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0)) return false;
    accelerators_ = app_.Commands().BuildAccelerators();
    // Held by this local until the window exists, so a failed creation does not leak the menu bar.
    hostutil::UniqueMenu menu = app_.Commands().BuildMenuBar();
    if (!CreateWindowExA(0, kClassName, "scenehost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                         CW_USEDEFAULT, 1000, 680, nullptr, menu.get(), GetModuleHandleA(nullptr), this))
        return false;
    // The window owns its menu bar now and destroys it with itself.
    menu.release();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    return true;
}

void MainWindow::Destroy() {
    if (window_) DestroyWindow(window_);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_SIZE: OnSize(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case kRefreshMessage: RefreshNow(); return 0;
    default: return Default(message, wParam, lParam);
    }
}

void MainWindow::OnCreate() {
    HFONT font = app_.UiFont();
    explorer_.Create(window_, kExplorerId);
    SendMessageA(explorer_.Window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    viewport_.Create(window_, kViewportId);
    CommandPanel::Callbacks callbacks;
    callbacks.chooseUtility = [this](const std::string& name) { app_.Utilities().Open(name); };
    callbacks.closeUtility = [this] { app_.Utilities().Close(); };
    panel_.Create(window_, kPanelId, font, callbacks);
    status_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)), GetModuleHandleA(nullptr),
                              nullptr);
    SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    OnSize();
}

void MainWindow::OnSize() {
    // OnCreate makes the status bar last, so without it the panes may not exist yet; OnCreate
    // calls here itself once they do.
    if (!status_) return;
    RECT client, bar;
    GetClientRect(window_, &client);
    // A status bar moves itself to the parent's bottom edge on WM_SIZE, whatever the parameters.
    // This must come before its height is measured.
    SendMessageA(status_, WM_SIZE, 0, 0);
    GetWindowRect(status_, &bar);
    const int width = client.right;
    const int height = std::max(0, static_cast<int>(client.bottom - (bar.bottom - bar.top)));
    // Each side pane takes a third at most: a width of 900 gives 220, 450 and 230, and a width of
    // 300 gives 100 to each pane.
    const int explorerWidth = std::min(kExplorerWidth, width / 3);
    const int panelWidth = std::min(kPanelWidth, width / 3);
    MoveWindow(explorer_.Window(), 0, 0, explorerWidth, height, TRUE);
    MoveWindow(viewport_.Window(), explorerWidth, 0, std::max(0, width - explorerWidth - panelWidth), height, TRUE);
    MoveWindow(panel_.Window(), width - panelWidth, 0, panelWidth, height, TRUE);
    // These are the parts' right edges, -1 meaning the bar's end: at a width of 1000 the parts end
    // at 680, 860 and the border.
    int parts[] = {std::max(0, width - 320), std::max(0, width - 140), -1};
    SendMessageA(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    PlaceProgressBar();
}

// In the right half of the status bar's first part, beside the operation's text.
void MainWindow::PlaceProgressBar() {
    if (!progress_) return;
    RECT part{};
    SendMessageA(status_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
    // For a part from 0 to 680 the bar starts at 340 and is 336 wide, which leaves a gap of 4
    // before the part's edge.
    const int width = (part.right - part.left) / 2;
    MoveWindow(progress_.get(), part.right - width, part.top + 2, std::max(0, width - 4),
               std::max(0, static_cast<int>(part.bottom - part.top) - 4), TRUE);
}

void MainWindow::ShowProgress(const std::string& text, int permille) {
    if (!window_ || !status_) return;
    // The first update creates the bar and later ones reuse it, until EndProgress or OnDestroy
    // destroys it.
    if (!progress_) {
        progress_.reset(CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, status_,
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
        SendMessageA(progress_.get(), PBM_SETRANGE32, 0, 1000);
        PlaceProgressBar();
    }
    SetStatusText(text);
    SendMessageA(progress_.get(), PBM_SETPOS, static_cast<WPARAM>(std::clamp(permille, 0, 1000)), 0);
    // The work goes on in this thread, so the message loop paints nothing until it ends: the
    // status bar and the progress bar in it are painted now. Other windows (the plug-ins'
    // views among them) wait for the end of the operation and paint once, instead of paying
    // for their half-done state at every update.
    RedrawWindow(status_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void MainWindow::EndProgress(const std::string& text) {
    progress_.reset();
    SetStatusText(text);
}

void MainWindow::OnCommand(UINT id) { app_.Commands().Run(id); }

void MainWindow::OnInitMenuPopup(HMENU menu) { app_.Commands().RefreshMenu(menu); }

// WM_CLOSE does not reach the default handling, which would destroy the window at once; here it
// only asks the application to exit.
void MainWindow::OnClose() { app_.RequestExit(); }

void MainWindow::OnDestroy() {
    // A parent gets WM_DESTROY before its children are destroyed, so the bar's handle is still
    // valid here; released later, it would name a window already gone.
    progress_.reset();
    explorer_.Detach();
    app_.OnMainWindowDestroyed();
}

bool MainWindow::OwnsAccelerators(const MSG& msg) const {
    if (!window_ || !msg.hwnd) return false;
    // IsChild covers descendants at any depth but not owned top-level windows, so keys typed in
    // those do not run the host's accelerators.
    if (msg.hwnd != window_ && !IsChild(window_, msg.hwnd)) return false;
    // Keys typed into a utility's page belong to the page.
    return msg.hwnd != panel_.Window() && !IsChild(panel_.PageArea(), msg.hwnd);
}

void MainWindow::ScheduleRefresh() {
    if (refreshPosted_ || !window_) return;
    // Requests made while one is pending share its message. If posting fails the flag stays false,
    // so the next request tries again.
    refreshPosted_ = PostMessageA(window_, kRefreshMessage, 0, 0) != FALSE;
}

void MainWindow::SetStatusText(const std::string& text) {
    if (status_) SendMessageA(status_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainWindow::RefreshNow() {
    // Cleared first, so that a change made during the refresh can post another one.
    refreshPosted_ = false;
    if (!window_) return;
    explorer_.Refresh();
    InvalidateRect(viewport_.Window(), nullptr, FALSE);
    const Document& doc = app_.Doc();
    const std::string title = "scenehost - " + doc.DisplayName() + (doc.IsDirty() ? "*" : "");
    SetWindowTextA(window_, title.c_str());
    hostcore::Scene& scene = hostcore::Scene::Get();
    // One node is left out of the count, so 5 shows as "4 nodes"; the test keeps a count of zero
    // at 0.
    const std::string counts = std::to_string(scene.NodeCount() > 0 ? scene.NodeCount() - 1 : 0) + " nodes, " +
                               std::to_string(scene.SelectionCount()) + " selected";
    // Parts 1 and 2 are written here; part 0 belongs to SetStatusText, so a refresh leaves the
    // operation's text alone.
    SendMessageA(status_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(counts.c_str()));
    const std::string& utility = app_.Utilities().OpenName();
    SendMessageA(status_, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>(utility.c_str()));
}

}  // namespace scenehost
