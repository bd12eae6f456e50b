// The shell tests' host: loads the plug-in DLL and stands in for the application's
// command panel, accelerator registration and message-box answering.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include "hostcore/Application.h"
#include "hostcore/ToolbarAutomation.h"
#include "hostutil/DiagnosticsHooks.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

namespace shelltest {
namespace {

constexpr const char* TEST_WINDOW_CLASS = "ShellTestWindow";
// The leading line break ties the marker to the start of a line, so the same text in the middle of
// a line is not taken for the dump.
constexpr const char* VIEW_JSON_MARK = "\n" QUILLO_VIEW_JSON_MARKER;

class TestPanel : public UtilityPanel {
public:
    void CloseUtility() override {}
};
// BeginEditing and EndEditing hand the plug-in this same object, which lives as long as the
// process.
TestPanel panel;

// Appends, because one line of the log may arrive in several calls.
void CaptureDebugPrint(const char* text, void* context) { static_cast<PluginHost*>(context)->log += text; }

using testkit::ClassOf;
using testkit::WindowText;

// Adds the text of each static control to the string behind lParam, with nothing between two of
// them. Picture controls are left out, as their text is no message, and so are buttons. TRUE keeps
// the enumeration going.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM lParam) {
    LONG type = GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK;
    if (ClassOf(child) == "Static" && type != SS_BITMAP && type != SS_ICON) {
        std::string text = WindowText(child);
        if (!text.empty()) *reinterpret_cast<std::string*>(lParam) += text;
    }
    return TRUE;
}

// Dialog boxes of this thread are recorded and answered with OK as they open.
void AnswerDialog(HWND box) {
    // InNextDialog switches this off while a test drives a dialog itself. Without the check the
    // box would be answered with OK before the test's steps ran.
    if (!PluginHost::Get().answerDialogs) return;
    MessageBoxSeen seen{WindowText(box), ""};
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&seen.text));
    PluginHost::Get().messageBoxes.push_back(seen);
    // Posted, not sent, so that the answer waits in the queue until the box runs its own message
    // loop.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// The class is registered on the first call and the result remembered. A failed registration is
// tried again on the next call.
HWND MakeTestWindow(const char* title) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = TEST_WINDOW_CLASS;
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, TEST_WINDOW_CLASS, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 400, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Looks beside the test program, whatever the current directory: C:\out\tests.exe gives
// C:\out\plugins\quilloview.dll. The + 1 keeps the separator, and a path without one gives a
// relative name because npos + 1 is 0.
std::string PluginPath() {
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    return path.substr(0, path.find_last_of("\\/") + 1) + "plugins\\quilloview.dll";
}

// The step through void* keeps compilers from warning about a cast between unlike function types.
// A missing export comes back as null.
template <class F>
F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Meant for EnumThreadWindows, which passes top-level windows. The match is by class name, so
// several open frames are all collected.
BOOL CALLBACK CollectFrames(HWND window, LPARAM lParam) {
    if (ClassOf(window) == QUILLO_FRAME_CLASS_NAME) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// Takes a copy of the items, so callers can go through them while a click changes the toolbar. An
// index whose query fails is left out.
std::vector<hostcore::ToolbarItemInfo> ToolbarItems(HWND toolbar) {
    std::vector<hostcore::ToolbarItemInfo> items;
    for (int i = 0; i < hostcore::ToolbarItemCount(toolbar); ++i) {
        hostcore::ToolbarItemInfo info;
        if (hostcore::GetToolbarItem(toolbar, i, &info)) items.push_back(info);
    }
    return items;
}

}  // namespace

// Edits the stored set and installs it whole, so hooks that the change does not touch stay in
// force.
void PluginHost::ChangeHooks(const std::function<void(hostcore::ApplicationHooks&)>& change) {
    change(hooks_);
    hostcore::SetApplicationHooks(hooks_);
}

// The host is built on first use and then shared by the tests, so the plug-in is loaded once for
// the process and what one test records stays until SetUp clears it.
PluginHost& PluginHost::Get() {
    static PluginHost instance;
    return instance;
}

// The order counts: the debug sink, the windows, the hooks and the dialog watcher are in place
// before LoadLibrary, so that output, host calls and boxes during the load already reach this
// object.
PluginHost::PluginHost() {
    SetDebugPrintSink(CaptureDebugPrint, this);
    mainWindow = MakeTestWindow("host main window");
    panelWindow = MakeTestWindow("command panel");
    hostcore::ApplicationHooks& hooks = hooks_;
    hooks.mainWindow = [this] { return mainWindow; };
    hooks.uiFont = [] { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); };
    hooks.addPanelPage = [this](HINSTANCE dialogModule, int dialogId, DLGPROC procedure, const char* title,
                                LPARAM param) {
        pageRequests.push_back({dialogModule, dialogId, title ? title : ""});
        // page is set when the dialog has been created, so it does not yet hold the new window
        // while the page handles WM_INITDIALOG.
        page = CreateDialogParamA(dialogModule, MAKEINTRESOURCEA(dialogId), panelWindow, procedure, param);
        return page;
    };
    hooks.removePanelPage = [this](HWND removed) {
        DestroyWindow(removed);
        // A page other than the current one can be removed without losing track of the current
        // one. Clearing it is what lets BeginEditing open a page again.
        if (removed == page) page = nullptr;
    };
    hooks.panelMouseMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        panelMouse.push_back({window, message, wParam, lParam});
    };
    // Registrations and removals go into one list, told apart by the flag, so a test can check
    // their order and that they pair up.
    hooks.registerAccelerators = [this](HWND window, HACCEL table) { accelerators.push_back({window, table, true}); };
    hooks.unregisterAccelerators = [this](HWND window, HACCEL table) {
        accelerators.push_back({window, table, false});
    };
    hostcore::SetApplicationHooks(hooks);
    dialogAnswers_ = std::make_unique<testkit::DialogWatcher>(AnswerDialog);

    module = LoadLibraryA(PluginPath().c_str());
    // Kept apart because the log is cleared before each test.
    loadLog = log;
    // The constructor cannot fail a test itself. SetUp reports the null module.
    if (!module) return;
    libDescription = Export<LibDescriptionFn>(module, "LibDescription");
    libNumberClasses = Export<LibNumberClassesFn>(module, "LibNumberClasses");
    libClassDesc = Export<LibClassDescFn>(module, "LibClassDesc");
    libVersion = Export<LibVersionFn>(module, "LibVersion");
    if (libClassDesc && libClassDesc(0)) utility = static_cast<UtilityObject*>(libClassDesc(0)->Create(0));
}

// Does nothing while a page is open. EndEditing is its mirror, and both rely on the page hooks to
// keep the page handle current.
void PluginHost::BeginEditing() {
    if (utility && !page) utility->BeginEditing(GetCOREInterface(), &panel);
}

void PluginHost::EndEditing() {
    if (utility && page) utility->EndEditing(GetCOREInterface(), &panel);
}

// Closes any view an earlier test left, takes the trace of that close as the baseline for
// TearDown, and builds the scene: Box01 with the children Sphere01 and Light01, and Camera01
// beside it. The records are cleared last, so a test sees just its own; the baseline must be read
// before that, as it comes from the log.
void ShellTest::SetUp() {
    ASSERT_NE(host().module, nullptr) << "plugins\\quilloview.dll did not load";
    ASSERT_NE(host().utility, nullptr);
    host().BeginEditing();
    ASSERT_NE(host().page, nullptr);
    Close();
    ASSERT_EQ(Frame(), nullptr);
    handlesAtStart_ = TracedHandles();
    ASSERT_FALSE(handlesAtStart_.empty()) << "closing traces the live handles";
    scene().Reset();
    hostcore::HostNode* box = scene().CreateNode(hostcore::NodeKind::Geometry, "Box01");
    scene().CreateNode(hostcore::NodeKind::Geometry, "Sphere01", box);
    scene().CreateNode(hostcore::NodeKind::Light, "Light01", box);
    scene().CreateNode(hostcore::NodeKind::Camera, "Camera01");
    host().messageBoxes.clear();
    host().answerDialogs = true;
    host().panelMouse.clear();
    host().accelerators.clear();
    host().ClearLog();
}

// A test may have ended the editing, so the page is brought back before the view is closed. The
// close writes a new trace, which has to match the one SetUp kept.
void ShellTest::TearDown() {
    host().BeginEditing();
    Close();
    EXPECT_EQ(TracedHandles(), handlesAtStart_) << "handles left behind by the closed view";
    EXPECT_EQ(TracedCount(TracedHandles(), "caught"), TracedCount(handlesAtStart_, "caught"))
        << "errors caught in the plug-in's procedures (" QUILLO_CAUGHT_MARKER "in the log)";
    scene().Reset();
}

namespace {

// A timer procedure gets no context pointer, so the steps and the dialog are handed over here.
// openedDialog also marks that a dialog was seen: later ones in the same run are left alone, and
// InNextDialog returns it as its result.
std::function<void(HWND)> pendingSteps;
HWND openedDialog = nullptr;

void CALLBACK RunSteps(HWND, UINT, UINT_PTR timer, DWORD) {
    // Thread timers repeat until they are killed. Killing it first keeps it from firing again
    // while the steps pump messages.
    KillTimer(nullptr, timer);
    // Taken out before they run, so that a dialog opened by the steps finds none pending. The
    // reset after the move is needed because a moved-from std::function may still hold something.
    std::function<void(HWND)> steps = std::move(pendingSteps);
    pendingSteps = nullptr;
    if (steps) steps(openedDialog);
}

// The steps run from the dialog's own modal loop, once it is up.
void RunStepsInDialog(HWND box) {
    if (!pendingSteps || openedDialog) return;
    openedDialog = box;
    SetTimer(nullptr, 0, 0, RunSteps);
}

}  // namespace

// open() returns when the modal dialog has closed, so the steps must close it or the test hangs.
// They are driven by the watcher and a timer meanwhile. The result is false if no dialog appeared.
bool ShellTest::InNextDialog(DialogSteps steps, const std::function<void()>& open) {
    host().answerDialogs = false;
    openedDialog = nullptr;
    pendingSteps = std::move(steps);
    {
        testkit::DialogWatcher watcher(RunStepsInDialog);
        open();
    }
    host().answerDialogs = true;
    // Steps that found no dialog are dropped here, so they cannot run in a later one.
    pendingSteps = nullptr;
    return openedDialog != nullptr;
}

// Takes the last trace in the log, from behind its marker to the end of the line, and cuts it
// before " records=". A line such as "pens=2 records=5" gives "pens=2". Empty means that nothing
// was traced.
std::string ShellTest::TracedHandles() {
    const std::string marker = "\n" QUILLO_HANDLES_MARKER;
    const size_t at = host().log.rfind(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    const std::string line = host().log.substr(start, host().log.find('\n', start) - start);
    // Undo records belong to the host's history, which outlives the view.
    return line.substr(0, line.find(" records="));
}

// The space put before both strings makes the name match as a whole word, at the start too. In
// "pens=2 caught=3" the padded search finds "caught" at 7, which is its index in the unpadded
// text, and 7 + 6 + 1 is the digit. -1 means not listed.
int ShellTest::TracedCount(const std::string& trace, const std::string& name) {
    const size_t at = (" " + trace).find(" " + name + "=");
    return at == std::string::npos ? -1 : std::atoi(trace.c_str() + at + name.size() + 1);
}

void ShellTest::PressPage(int id) {
    HWND button = GetDlgItem(host().page, id);
    ASSERT_NE(button, nullptr) << "page button " << id;
    SendMessageA(button, BM_CLICK, 0, 0);
}

// Looks at this thread's windows alone, so a frame of another process running the same tests is
// not picked up.
std::vector<HWND> ShellTest::FrameWindows() {
    std::vector<HWND> frames;
    EnumThreadWindows(GetCurrentThreadId(), CollectFrames, reinterpret_cast<LPARAM>(&frames));
    return frames;
}

HWND ShellTest::Frame() {
    std::vector<HWND> frames = FrameWindows();
    return frames.empty() ? nullptr : frames.front();
}

// "#32770" is the system's class for dialog boxes; the frame holds its toolbar in such a child.
HWND ShellTest::ToolbarDialog() {
    HWND frame = Frame();
    return frame ? FindWindowExA(frame, nullptr, "#32770", nullptr) : nullptr;
}

HWND ShellTest::Toolbar() {
    HWND dialog = ToolbarDialog();
    return dialog ? GetDlgItem(dialog, IDC_TOOLBAR) : nullptr;
}

HWND ShellTest::ClientWindow() {
    HWND frame = Frame();
    return frame ? FindWindowExA(frame, nullptr, QUILLO_CLIENT_CLASS_NAME, nullptr) : nullptr;
}

// Has the Test command write the view to the log and parses the JSON line from it. The call clears
// the log and leaves one more entry in messageBoxes, so read either of them before calling it if a
// test needs them. The command returns once its box is answered, which needs answerDialogs on.
nlohmann::json ShellTest::View() {
    HWND frame = Frame();
    if (!frame) return nullptr;
    host().ClearLog();
    size_t boxes = host().messageBoxes.size();
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(IDM_TEST, 0), 0);
    EXPECT_EQ(host().messageBoxes.size(), boxes + 1) << "the Test command's box";
    size_t at = host().log.find(VIEW_JSON_MARK);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no view JSON in the dump";
        return nullptr;
    }
    at += std::string(VIEW_JSON_MARK).size();
    size_t end = host().log.find('\n', at);
    EXPECT_NE(end, std::string::npos) << "the JSON line ends with a line break";
    return nlohmann::json::parse(host().log.substr(at, end - at));
}

std::vector<std::string> ShellTest::Names(const nlohmann::json& view) {
    std::vector<std::string> names;
    for (const auto& w : view["allNodes"]) names.push_back(w["name"].get<std::string>());
    return names;
}

// Four numbers for each node, in the order left, right, top, bottom, so node i starts at index 4 *
// i.
std::vector<float> ShellTest::Boxes(const nlohmann::json& view) {
    std::vector<float> boxes;
    for (const auto& w : view["allNodes"])
        for (const char* side : {"left", "right", "top", "bottom"}) boxes.push_back(w[side].get<float>());
    return boxes;
}

// Sorted by id, so a comparison does not depend on where the buttons stand in the toolbar.
std::vector<int> ShellTest::PressedButtons() {
    std::vector<int> pressed;
    for (const auto& item : ToolbarItems(Toolbar()))
        if (item.pressed) pressed.push_back(item.id);
    std::sort(pressed.begin(), pressed.end());
    return pressed;
}

// Separators are given as 0, so the list shows the grouping of the buttons as well as their order.
std::vector<int> ShellTest::ToolbarIds() {
    std::vector<int> ids;
    for (const auto& item : ToolbarItems(Toolbar())) ids.push_back(item.kind == TOOL_SEPARATOR ? 0 : item.id);
    return ids;
}

// Separators are passed over even if their id matches. The messages are sent, so the command has
// run by the time this returns.
void ShellTest::ClickButton(int id) {
    for (const auto& item : ToolbarItems(Toolbar())) {
        if (item.id != id || item.kind == TOOL_SEPARATOR) continue;
        LPARAM at = MAKELPARAM((item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2);
        SendMessageA(Toolbar(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(Toolbar(), WM_LBUTTONUP, 0, at);
        return;
    }
    ADD_FAILURE() << "no toolbar button " << id;
}

// The press and release go to the pop-up window, not the toolbar, at the centre of the cell given
// for that face.
void ShellTest::ChooseFace(int id, int face) {
    HWND popup = hostcore::OpenToolbarFlyOff(Toolbar(), id);
    ASSERT_NE(popup, nullptr);
    RECT cell;
    ASSERT_TRUE(hostcore::GetToolbarFlyOffFace(Toolbar(), face, &cell));
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(popup, WM_LBUTTONUP, 0, at);
}

void ShellTest::Command(int id) { SendMessageA(Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// held keeps Ctrl down until the function ends, so it covers both messages. Bits 16 to 23 of
// lParam carry the scan code and the low bits a repeat count of 1; the release also sets bits 30
// and 31, as Windows does for a key that was down.
void ShellTest::Key(int virtualKey, bool ctrl) {
    const testkit::HeldKeys held = ctrl ? testkit::HeldKeys{VK_CONTROL, VK_LCONTROL} : testkit::HeldKeys{};
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(virtualKey), 0)) << 16;
    SendMessageA(Frame(), WM_KEYDOWN, static_cast<WPARAM>(virtualKey), scan | 1);
    SendMessageA(Frame(), WM_KEYUP, static_cast<WPARAM>(virtualKey), scan | 1 | (3LL << 30));
}

// Asks the toolbar's parent for the text as a tooltip control would. The preset text tells a
// request nobody answered from one answered with null, and it is a writable array because lpszText
// is a char*.
std::string ShellTest::ToolTip(int id) {
    static char none[] = "<no text>";
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = Toolbar();
    info.hdr.idFrom = static_cast<UINT_PTR>(id);
    info.hdr.code = TTN_NEEDTEXTA;
    info.lpszText = none;
    SendMessageA(ToolbarDialog(), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? info.lpszText : "<null>";
}

}  // namespace shelltest
