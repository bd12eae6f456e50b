// The host application's start-up, hooks, document operations and message loop.
#include "Application.h"

#include "commands/HostCommands.h"
#include "windows/MainWindow.h"
#include "windows/OperationProgress.h"
#include "commands/SceneEdits.h"
#include "plugins/UtilityHost.h"
#include "hostcore/Application.h"
#include "hostcore/Scene.h"

namespace scenehost {

namespace {

// The folder comes without a closing separator, so callers add their own: "C:\host\app.exe" gives
// "C:\host". A path with no separator gives the current directory, ".".
std::string ExecutableDirectory() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

}  // namespace

Application::Application(AppOptions options)
    : options_(std::move(options)), plugins_([this](const std::string& line) { log_.Line(line); }) {
    exeDir_ = ExecutableDirectory();
    helpDir_ = exeDir_ + "\\help";
}

Application::~Application() {
    // Plug-ins close their own windows first, while the host's still exist.
    hostcore::BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    // The pointers are tested because Start may have returned early, or never have run, and left
    // them null.
    if (utilities_) utilities_->Close();
    if (main_) main_->Destroy();
    // The listeners and the hooks hold this object's address, so they are taken away before the
    // nodes are torn down and the members go.
    hostcore::Scene::Get().SetChangeListener(nullptr);
    hostcore::Scene::Get().SetSelectionListener(nullptr);
    RemoveHooks();
    // The plug-ins' references go with the nodes while their code is still loaded.
    hostcore::Shutdown();
    plugins_.UnloadAll();
    // The sinks go last, so that messages from the shutdown and from unloading the plug-ins can
    // still reach the log.
    log_.RemoveDiagnosticsSinks();
}

void Application::CreateUiFont() {
    NONCLIENTMETRICSA metrics{};
    // Windows reads the structure's size from cbSize, so it has to be set before the call. If the
    // query or the font's creation fails, the fallback below is used; its negative height asks for
    // a character height of 11 rather than a cell height.
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        uiFont_.reset(CreateFontIndirectA(&metrics.lfMessageFont));
    if (!uiFont_)
        uiFont_.reset(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif"));
}

// The log is opened first because the later steps write to it; an empty logPath opens none and is
// no error. After a false return the object is only partly set up, with no hooks installed and no
// plug-ins loaded, and can still be destroyed.
bool Application::Start(std::string* error) {
    if (!options_.logPath.empty() && !log_.Open(options_.logPath)) {
        if (error) *error = "cannot create the log file " + options_.logPath;
        return false;
    }
    log_.InstallDiagnosticsSinks();
    log_.WatchForCrashes();
    CreateUiFont();
    CreateDirectoryA(helpDir_.c_str(), nullptr);

    sceneEdits_ = std::make_unique<SceneEdits>();
    commands_ = std::make_unique<HostCommands>(*this);
    main_ = std::make_unique<MainWindow>(*this);
    if (!main_->Create(options_.showCommand)) {
        if (error) *error = "cannot create the main window";
        return false;
    }
    // Made after the main window, whose panel it is given. The document and the scene edits get
    // their owner window below for the same reason: there is no handle before Create succeeds.
    utilities_ = std::make_unique<UtilityHost>(plugins_, main_->Panel(), [this](const std::string& l) { log_.Line(l); });
    utilities_->SetChangeListener([this] { main_->ScheduleRefresh(); });
    sceneEdits_->SetOwner(main_->Window());
    sceneEdits_->SetProgressDisplay(main_.get());
    document_.SetOwner(main_->Window());
    document_.SetProgressDisplay(main_.get());
    document_.SetLog([this](const std::string& line) { log_.Line(line); });
    document_.SetStateListener([this] { main_->ScheduleRefresh(); });
    document_.SetReplaceHooks([this] { main_->Explorer().Detach(); },
                              [this] {
                                  main_->Explorer().Rebuild();
                                  main_->Viewport().Redraw();
                                  main_->ScheduleRefresh();
                              });
    hostcore::Scene::Get().SetChangeListener([this] { OnSceneChanged(); });
    // The status bar's count and the viewport's highlight follow every selection change.
    hostcore::Scene::Get().SetSelectionListener([this] {
        if (main_) main_->ScheduleRefresh();
    });
    // The hooks must be in place before LoadFolder, since a plug-in may ask for the main window,
    // the font or a directory while it is being loaded.
    InstallHooks();

    const std::string folder = options_.pluginsDir.empty() ? exeDir_ + "\\plugins" : options_.pluginsDir;
    plugins_.LoadFolder(folder);
    // The names are read from the loaded plug-ins, so this has to follow LoadFolder.
    main_->Panel().SetUtilityNames(UtilityNames());

    main_->Explorer().Rebuild();
    main_->SetStatusText("Ready");
    main_->RefreshNow();
    log_.Line("started");
    return true;
}

// Each hook captures this and looks up the members when it is called, not when it is installed. A
// hook can therefore run while a window or helper does not exist, which is why several test their
// pointer first, and none may stay installed after this object is gone.
void Application::InstallHooks() {
    hostcore::ApplicationHooks hooks;
    hooks.mainWindow = [this] { return MainWindowHandle(); };
    hooks.uiFont = [this] { return uiFont_.get(); };
    hooks.redrawViewports = [this] {
        if (main_) main_->Viewport().Redraw();
    };
    hooks.viewportRedrawAsked = [this](TimeValue t, DWORD flags, ReferenceTarget* changed) {
        LogViewportRedraw(t, flags, changed);
    };
    hooks.runCommand = [this](int command) { RunHostCommand(command); };
    hooks.directory = [this](int which) { return Directory(which); };
    hooks.addPanelPage = [this](HINSTANCE module, int dialogId, DLGPROC procedure, const char* title,
                                LPARAM param) -> HWND {
        // Without a main window the caller gets a null page handle.
        return main_ ? main_->Panel().AddPage(module, dialogId, procedure, title, param) : nullptr;
    };
    hooks.removePanelPage = [this](HWND page) {
        if (main_) main_->Panel().RemovePage(page);
    };
    hooks.panelMouseMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (main_) main_->Panel().PanelMouseMessage(window, message, wParam, lParam);
    };
    hooks.registerAccelerators = [this](HWND window, HACCEL table) { accelerators_.Register(window, table); };
    hooks.unregisterAccelerators = [this](HWND window, HACCEL table) { accelerators_.Unregister(window, table); };
    hooks.askGroupName = [this](std::string* name) { return sceneEdits_ && sceneEdits_->AskGroupName(name); };
    hooks.progressStart = [this](const std::string& title) { StartPluginProgress(title); };
    hooks.progressUpdate = [this](int permille) { UpdatePluginProgress(permille); };
    hooks.progressEnd = [this] { EndPluginProgress(); };
    hostcore::SetApplicationHooks(hooks);
}

void Application::StartPluginProgress(const std::string& title) {
    // One plug-in progress exists at a time. A start while another runs ends that one first, and
    // this must come before the title is replaced, or the old run would be logged under the new
    // name.
    EndPluginProgress();
    pluginProgressTitle_ = title;
    pluginProgress_ = std::make_unique<OperationProgress>(main_.get(), title);
    // The total of 1000 matches the per-mille values of the updates, which are passed on without
    // scaling.
    pluginProgress_->Phase("working", 1000);
}

void Application::UpdatePluginProgress(int permille) {
    if (pluginProgress_) pluginProgress_->Advance(static_cast<uint64_t>(permille));
}

void Application::EndPluginProgress() {
    // Makes an end without a start harmless, which StartPluginProgress relies on when it calls
    // this every time. The timing is read before the reset destroys the object that holds it.
    if (!pluginProgress_) return;
    log_.Line("plug-in progress: " + pluginProgressTitle_ + " in " + pluginProgress_->Timing());
    pluginProgress_.reset();
}

void Application::RemoveHooks() {
    // Dropped directly rather than through EndPluginProgress, so a progress still running at
    // shutdown leaves no line in the log.
    pluginProgress_.reset();
    hostcore::SetApplicationHooks(hostcore::ApplicationHooks());
}

HWND Application::MainWindowHandle() const { return main_ ? main_->Window() : nullptr; }

bool Application::NewScene(bool askToSave) { return document_.New(askToSave); }

bool Application::LoadScene(const std::string& path, bool askToSave, std::string* error) {
    return document_.Load(path, askToSave, error);
}

bool Application::SaveScene(const std::string& path, std::string* error) { return document_.Save(path, error); }

bool Application::ImportScene(const std::string& path, std::string* error) { return document_.Import(path, error); }

void Application::LoadDemoScene() { document_.Demo(); }

std::string Application::MainWindowTitle() const {
    HWND window = MainWindowHandle();
    if (!window) return std::string();
    const int length = GetWindowTextLengthA(window);
    // The extra byte is for the terminating zero that GetWindowTextA writes. The second resize
    // cuts the string to what was copied: for the title "Demo" the buffer has 5 bytes and the
    // result 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

std::vector<std::string> Application::UtilityNames() const {
    std::vector<std::string> names;
    for (const UtilityClass& u : plugins_.Utilities()) names.push_back(u.className);
    return names;
}

// The utility panel lives in the main window: once that is gone no utility opens, and
// none is open.
bool Application::OpenUtility(const std::string& className) {
    // Before Start there is no window either, so the test also keeps a null utilities_ from being
    // used.
    return MainWindowHandle() && utilities_->Open(className);
}

std::string Application::OpenUtilityName() const {
    return MainWindowHandle() ? utilities_->OpenName() : std::string();
}

HWND Application::UtilityPage() const { return MainWindowHandle() ? utilities_->Page() : nullptr; }

bool Application::RequestExit() {
    // A refusal leaves everything as it was. Otherwise the utility closes before the window that
    // holds its page is destroyed. The message loop is not ended here: the quit message is posted
    // by OnMainWindowDestroyed, and only with quitOnClose set.
    if (!document_.ConfirmDiscard()) return false;
    exitRequested_ = true;
    if (utilities_) utilities_->Close();
    if (main_) main_->Destroy();
    return true;
}

void Application::OnMainWindowDestroyed() {
    if (options_.quitOnClose) PostQuitMessage(0);
}

// Called for every edit, so it only takes note: the panes catch up on the next message.
void Application::OnSceneChanged() {
    document_.OnSceneChanged();
    if (main_) main_->ScheduleRefresh();
}

void Application::RunHostCommand(int command) {
    if (command == HOST_COMMAND_NODE_PROPERTIES) {
        sceneEdits_->NodeProperties();
        return;
    }
    // Any other number is logged and otherwise ignored; the caller is not told.
    log_.Line("unknown host command " + std::to_string(command));
}

void Application::LogViewportRedraw(TimeValue t, DWORD flags, ReferenceTarget* changed) {
    std::string what = "null";
    if (changed) {
        CStr name;
        changed->GetClassName(name);
        // The name may come back without data, and a std::string must not be built from a null
        // pointer, so "?" stands in for it.
        what = name.data() ? name.data() : "?";
    }
    log_.Line("RedrawViewports(t=" + std::to_string(t) + ", flags=" + std::to_string(flags) + ", changed=" + what + ")");
}

// An empty string is the answer for every directory but the help folder.
std::string Application::Directory(int which) const { return which == HOST_DIR_HELP ? helpDir_ : std::string(); }

// True means the message has been used up, and both loops then skip translating and dispatching
// it. The order sets who wins a key: accelerators registered through the hooks come first, then
// the main window's own table, then the panel's dialog handling.
bool Application::TranslateHostMessage(MSG* msg) {
    if (accelerators_.Translate(msg)) return true;
    if (!main_) return false;
    if (main_->OwnsAccelerators(*msg) && TranslateAcceleratorA(main_->Window(), main_->Accelerators(), msg))
        return true;
    return main_->Panel().DialogMessage(msg);
}

int Application::RunMessageLoop() {
    MSG msg;
    for (;;) {
        // The log's buffer goes to the file whenever the loop would wait.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) log_.Flush();
        // GetMessageA gives 0 for WM_QUIT and -1 for an error, and either ends the loop. After a
        // quit, wParam is the code handed to PostQuitMessage, which becomes the return value.
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
        if (TranslateHostMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void Application::ProcessPendingMessages() {
    MSG msg;
    // Works off what is queued and returns instead of waiting. Unlike GetMessageA, PeekMessageA
    // reports WM_QUIT as an ordinary message and removes it, so it has to be recognised here and
    // posted again, or the outer loop would never see it.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that owns the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (TranslateHostMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    log_.Flush();
}

}  // namespace scenehost
