// Diagram-window commands: WM_COMMAND to the frame, toolbar buttons, mouse and keyboard
// input to the client window, answers for the next pop-up menu and options sheet, and
// the frame's size and close box. Mouse coordinates are client coordinates of the
// diagram's client window.
#include "Commands.h"

#include "MessagePump.h"
#include "OptionsAnswer.h"
#include "QuilloCommandNames.h"
#include "ScriptedApplication.h"
#include "ScriptArgs.h"
#include "ScriptError.h"
#include "Session.h"
#include "ToolbarAccess.h"

namespace scenehost {
namespace automation {

namespace {

// Carries out the diagram commands of a script by sending messages or simulated input to the
// plug-in's windows. The table at the end ties each command word to a handler and to the number of
// words it accepts, and the handlers index their words on the strength of those counts. Mouse,
// toolbar and key handlers first pass through FrameForInput, which insists on a visible frame and
// makes it active, and then hand the work to the session's input object. The menu and options
// handlers only queue an answer, so their lines must come before the line that opens the menu or
// sheet. Failures are raised as ScriptError.
POINT Centre(const RECT& rect) {
    // Integer division drops the half, so a button from 24 to 47 is clicked at 35.
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A user's input goes to a shown frame, which the first click makes the active window.
DiagramWindows FrameForInput(const Session& session, bool needClient) {
    // Either call supplies the whole set of windows; needClient only decides which of them the
    // command cannot do without.
    DiagramWindows windows = needClient ? session.RequireClient() : session.RequireFrame();
    if (!IsWindowVisible(windows.frame))
        throw ScriptError("the diagram window is hidden");
    // Activation is skipped when the frame is already active, so a run of input lines does not
    // send it activation messages again and again.
    if (GetActiveWindow() != windows.frame)
        SetActiveWindow(windows.frame);
    return windows;
}

// Callers use this as the first argument of an input call, so the visibility test and the
// activation are done before any input is sent.
HWND ClientForInput(const Session& session) {
    return FrameForInput(session, true).client;
}

MouseButton ButtonNamed(const std::string& name) {
    // An unknown name gives an empty optional, which becomes the error here, so callers always get
    // a usable button.
    const std::optional<MouseButton> button = MouseButtonFromName(name);
    if (!button)
        throw ScriptError("expected left, right or middle, not '" + name + "'");
    return *button;
}

// A view command by its number or by its name in the plug-in's table ("zoom-extents").
int CommandId(const std::string& word) {
    // A leading digit or minus sign settles that the word is a number. The minus is let through so
    // that "-5" is read as a number and fails the range check in CommandToFrame, not the name
    // lookup.
    if (!word.empty() && (word[0] == '-' || (word[0] >= '0' && word[0] <= '9'))) return ParseInteger(word, "ID");
    const int id = quillo::CommandIdNamed(word);
    // Zero means that the table has no such name, so command 0 can only be given as a number.
    if (!id) {
        // The list of names is built only on this failing path, to offer the nearest ones in the
        // message.
        std::vector<std::string> names;
        for (const quillo::CommandName& c : quillo::COMMAND_NAMES) names.push_back(c.name);
        throw ScriptError("no command named '" + word + "'" + DidYouMean(NearestNames(word, names)) +
                          " (a number, or a name that scenehost --script-help lists)");
    }
    return id;
}

// This asks for the frame directly and not through FrameForInput, so it adds no demand that the
// frame be visible and does not activate it.
void CommandToFrame(Session& session, const Words& args) {
    const int id = CommandId(args[0]);
    const int notification = args.size() > 1 ? ParseInteger(args[1], "NOTIFICATION") : 0;
    // MAKEWPARAM keeps just the low 16 bits of each part, so without this test 65537 would be sent
    // as command 1.
    if (id < 0 || id > 0xFFFF || notification < 0 || notification > 0xFFFF)
        throw ScriptError("command ID and NOTIFICATION are 16-bit values");
    // The ID goes in the low word and the notification in the high word, where 0 stands for a menu
    // choice and 1 for an accelerator. The zero lParam says that no control sent it.
    SendMessageA(session.RequireFrame().frame, WM_COMMAND, MAKEWPARAM(id, notification), 0);
}

// Looks the button up by command ID and refuses a missing or disabled one, so that the script
// stops with a reason when a click could have no effect.
hostcore::ToolbarItemInfo EnabledButton(HWND toolbar, const std::string& word) {
    const int id = CommandId(word);
    const std::optional<hostcore::ToolbarItemInfo> item = FindToolbarButton(toolbar, id);
    if (!item)
        throw ScriptError("the toolbar has no button " + word);
    if (!item->enabled)
        throw ScriptError("the toolbar button " + word + " is disabled");
    return *item;
}

void ClickToolbarButton(Session& session, const Words& args, MouseButton mouseButton) {
    // Called for its checks and the activation alone. It comes before the toolbar is queried, so
    // the button's state and rectangle are read from the frame as it is once active.
    FrameForInput(session, false);
    HWND toolbar = session.RequireToolbar().toolbar;
    const hostcore::ToolbarItemInfo item = EnabledButton(toolbar, args[0]);
    // The rectangle is used as it comes from the lookup, so it has to be in the toolbar's own
    // client coordinates.
    session.Input().Click(toolbar, mouseButton, Centre(item.rect));
}

void Button(Session& session, const Words& args) {
    ClickToolbarButton(session, args, MouseButton::Left);
}

void ButtonRight(Session& session, const Words& args) {
    ClickToolbarButton(session, args, MouseButton::Right);
}

// The faces open as a press and hold opens them; the face is then clicked.
void FlyOff(Session& session, const Words& args) {
    FrameForInput(session, false);
    HWND toolbar = session.RequireToolbar().toolbar;
    const hostcore::ToolbarItemInfo item = EnabledButton(toolbar, args[0]);
    const int face = ParseInteger(args[1], "INDEX");
    // Tested apart from the range below, whose message would otherwise speak of faces 0 to -1.
    if (item.flyOffCount == 0)
        throw ScriptError("the toolbar button " + args[0] + " has no fly-off");
    // Faces count from 0, so a fly-off with three faces takes INDEX 0 to 2.
    if (face < 0 || face >= item.flyOffCount)
        throw ScriptError("the fly-off of button " + args[0] + " has faces 0 to " +
                          std::to_string(item.flyOffCount - 1));
    HWND popup = hostcore::OpenToolbarFlyOff(toolbar, item.id);
    RECT cell;
    // The order matters: the face is asked for only once the pop-up exists, and cell holds a
    // usable rectangle only when that call succeeds.
    if (!popup || !hostcore::GetToolbarFlyOffFace(toolbar, face, &cell))
        throw ScriptError("the fly-off of button " + args[0] + " did not open");
    // The click goes to the pop-up window and not to the toolbar, so cell is taken as relative to
    // the pop-up.
    session.Input().Click(popup, MouseButton::Left, Centre(cell));
}

void Move(Session& session, const Words& args) {
    session.Input().Move(ClientForInput(session), ParsePoint(args[0], args[1]));
}

// Presses without releasing, so that a script can put move lines between down and up and steer a
// drag point by point.
void Down(Session& session, const Words& args) {
    session.Input().Press(ClientForInput(session), ButtonNamed(args[0]), ParsePoint(args[1], args[2]));
}

void Up(Session& session, const Words& args) {
    session.Input().Release(ClientForInput(session), ButtonNamed(args[0]), ParsePoint(args[1], args[2]));
}

void Click(Session& session, const Words& args) {
    session.Input().Click(ClientForInput(session), MouseButton::Left, ParsePoint(args[0], args[1]));
}

void RightClick(Session& session, const Words& args) {
    session.Input().Click(ClientForInput(session), MouseButton::Right, ParsePoint(args[0], args[1]));
}

void DoubleClick(Session& session, const Words& args) {
    session.Input().DoubleClick(ClientForInput(session), ParsePoint(args[0], args[1]));
}

void Drag(Session& session, const Words& args) {
    // The table admits four or five words, so args[4] exists only when STEPS was given.
    const int steps = args.size() > 4 ? ParseInteger(args[4], "STEPS") : 10;
    session.Input().Drag(ClientForInput(session), ParsePoint(args[0], args[1]), ParsePoint(args[2], args[3]), steps);
}

void Wheel(Session& session, const Words& args) {
    const DiagramWindows windows = FrameForInput(session, true);
    const int delta = ParseInteger(args[2], "DELTA");
    // The wheel message carries the delta as a signed 16-bit word, so 40000 would arrive as
    // -25536. One notch of an ordinary wheel is 120.
    if (delta < -32768 || delta > 32767)
        throw ScriptError("the wheel DELTA is a 16-bit value");
    session.Input().Wheel(windows.frame, windows.client, ParsePoint(args[0], args[1]), delta);
}

unsigned HeldKeyNamed(const std::string& name) {
    const std::optional<unsigned> key = HeldKeyFromName(name);
    if (!key)
        throw ScriptError("expected ctrl, alt, shift or space, not '" + name + "'");
    return *key;
}

// Keys go to the focused window: the diagram's frame when there is one to make active.
void ActivateFrameIfShown() {
    // Unlike FrameForInput this does not throw when the frame is missing or hidden, so keydown and
    // type also work while some other window has the keyboard.
    const DiagramWindows windows = FindDiagramWindows();
    if (windows.frame && IsWindowVisible(windows.frame) && GetActiveWindow() != windows.frame)
        SetActiveWindow(windows.frame);
}

void KeyDown(Session& session, const Words& args) {
    const unsigned key = HeldKeyNamed(args[0]);
    // Refusing a second press keeps each keydown paired with one keyup.
    if (session.Input().IsHeld(key))
        throw ScriptError(args[0] + " is already down");
    ActivateFrameIfShown();
    session.Input().HoldKey(key);
}

void KeyUp(Session& session, const Words& args) {
    // No window is activated here; letting go of a key leaves the active window as it is.
    const unsigned key = HeldKeyNamed(args[0]);
    if (!session.Input().IsHeld(key))
        throw ScriptError(args[0] + " is not down");
    session.Input().LetGoKey(key);
}

// The window of the diagram's frame that has the keyboard (the frame itself or a child),
// where a key goes.
HWND KeyboardFocusIn(HWND frame) {
    HWND focus = GetFocus();
    // IsChild accepts descendants at any depth. With no focus, or with the focus in a window
    // outside the frame, the key goes to the frame itself.
    return focus && (focus == frame || IsChild(frame, focus)) ? focus : frame;
}

void Key(Session& session, const Words& args) {
    // The chord is read before FrameForInput runs, so a key that cannot be read fails without
    // activating anything.
    const std::optional<KeyChord> chord = ParseKeyChord(args[0]);
    if (!chord)
        throw ScriptError("cannot read the key '" + args[0] + "' (e.g. A, ctrl+V, shift+F5, Delete)");
    session.Input().PressChord(KeyboardFocusIn(FrameForInput(session, false).frame), *chord);
}

// The rest of the line after the command's word, every character as the script has it.
std::string RestOfLine(const std::string& line) {
    // Finds the start of the command's word. For "  type  a b " the three searches stop at 2, 6
    // and 8, and the result is "a b " with its last blank kept.
    size_t at = line.find_first_not_of(" \t");
    // When a search finds nothing, the next one starts at the line's end and finds nothing either,
    // so a line without text ends as npos and gives an empty string.
    at = line.find_first_of(" \t", at == std::string::npos ? line.size() : at);
    at = line.find_first_not_of(" \t", at == std::string::npos ? line.size() : at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

void Type(Session& session, const Words&) {
    ActivateFrameIfShown();
    // Read after the activation, which may itself move the focus.
    HWND focus = GetFocus();
    if (!focus)
        throw ScriptError("no window has the keyboard focus");
    // The raw line is used because splitting it into words loses the exact blanks between them.
    session.Input().TypeText(focus, RestOfLine(session.LineText()));
}

void Menu(Session& session, const Words& args) {
    MenuAnswer answer;
    answer.line = session.Line();
    // Only the single word dismiss dismisses the menu; "menu dismiss all" looks for an item with
    // the text "dismiss all".
    if (args.size() == 1 && args[0] == "dismiss")
        answer.dismiss = true;
    else
        answer.text = JoinWords(args);
    session.Answerer().QueueMenuAnswer(answer);
}

void Options(Session& session, const Words& args) {
    // Parsed before anything is queued, so a malformed line leaves no half-made answer behind.
    OptionsAnswer answer = ParseOptionsAnswer(args);
    answer.line = session.Line();
    session.Answerer().QueueOptionsAnswer(answer);
}

void SetFrameSize(HWND frame, int width, int height) {
    // The flags make Windows ignore the null insert-after window and the 0, 0 position, so the top
    // left corner stays where it is.
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Resizing by the frame's border: the frame sees WM_SIZING (and may enforce its minimum)
// before the new size is set.
void Resize(Session& session, const Words& args) {
    HWND frame = session.RequireFrame().frame;
    const int width = ParseInteger(args[0], "W");
    const int height = ParseInteger(args[1], "H");
    if (width < 0 || height < 0)
        throw ScriptError("resize takes a width and height of 0 or more");
    // Starts as the wanted client area; AdjustWindowRectEx grows it outwards. With borders of 8
    // and a caption of 31, a width of 400 becomes -8 to 408 and the top becomes -31, which is why
    // sizes below are taken as differences.
    RECT bounds{0, 0, width, height};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(frame, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(frame, GWL_EXSTYLE));
    AdjustWindowRectEx(&bounds, style, GetMenu(frame) != nullptr, exStyle);
    RECT window;
    GetWindowRect(frame, &window);
    // The top left corner stays in place, to match the bottom right corner named in WM_SIZING.
    RECT proposed{window.left, window.top, window.left + bounds.right - bounds.left,
                  window.top + bounds.bottom - bounds.top};
    // Kept for comparison, since the frame may rewrite proposed while it handles WM_SIZING.
    const RECT asked = proposed;
    // Begins the bracket that a real border drag puts around its sizing messages; WM_EXITSIZEMOVE
    // at the end closes it.
    SendMessageA(frame, WM_ENTERSIZEMOVE, 0, 0);
    SendMessageA(frame, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    SetFrameSize(frame, proposed.right - proposed.left, proposed.bottom - proposed.top);
    // A menu bar that wraps onto more lines takes more height than AdjustWindowRectEx
    // knows of; one correction makes the client area the size asked for.
    RECT client;
    GetClientRect(frame, &client);
    // The correction is made only if the frame left the proposed rectangle alone; otherwise it
    // would undo a minimum size that the frame has just enforced. If 300 was asked for and a
    // second menu row of 20 leaves a client height of 280, the window grows by 300 - 280 = 20.
    if (EqualRect(&asked, &proposed) && (client.right != width || client.bottom != height)) {
        GetWindowRect(frame, &window);
        SetFrameSize(frame, window.right - window.left + width - client.right,
                     window.bottom - window.top + height - client.bottom);
    }
    // Sent after the correction, so that a frame which waits for the end of the drag finds the
    // final size.
    SendMessageA(frame, WM_EXITSIZEMOVE, 0, 0);
}

void CloseFrame(Session& session, const Words&) {
    // The frame's own WM_CLOSE handling decides what follows, as it does for a user.
    SendMessageA(session.RequireFrame().frame, WM_CLOSE, 0, 0);
}

// The plug-in writes the picture itself (no dialog) and traces why when it cannot.
void Export(Session& session, const Words& args) {
    HWND frame = session.RequireFrame().frame;
    const std::string& path = args[0];
    std::string traced;
    // The tap writes into the local string by reference, so it has to be taken off before this
    // function ends.
    session.App().SetDebugTap([&traced](const std::string& text) { traced += text; });
    COPYDATASTRUCT data{};
    data.dwData = QUILLO_COPYDATA_EXPORT;
    // The length leaves out the terminating null, so the receiver must go by cbData. The pointer
    // is valid only during the send, which is enough because SendMessage waits for the handler.
    data.cbData = static_cast<DWORD>(path.size());
    data.lpData = const_cast<char*>(path.data());
    const LRESULT written = SendMessageA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    session.App().SetDebugTap({});
    if (written) return;
    const size_t marker = traced.find(QUILLO_EXPORT_MARKER);
    std::string reason = "the picture was not written to " + path;
    if (marker != std::string::npos) {
        // Takes the text between the marker and the end of its line. Without a newline the count
        // is huge, and substr cuts it to what is left.
        const size_t from = marker + std::string(QUILLO_EXPORT_MARKER).size();
        reason = traced.substr(from, traced.find('\n', from) - from);
    }
    throw ScriptError(reason);
}

// The frame's overview tool window, or null while it has none.
HWND OverviewOf(HWND frame) {
    HWND found = nullptr;
    // Passing the last window found makes the search go on after it, so overviews owned by other
    // frames are stepped over.
    while ((found = FindWindowExA(nullptr, found, QUILLO_OVERVIEW_CLASS_NAME, nullptr)) != nullptr)
        if (GetWindow(found, GW_OWNER) == frame) return found;
    return nullptr;
}

// show and hide choose the frame's "Overview" item when it would change something; click
// presses and releases the left button at the overview's client point.
void Overview(Session& session, const Words& args) {
    const std::string& action = args[0];
    const bool click = action == "click";
    if (!click && action != "show" && action != "hide")
        throw ScriptError("expected show, hide or click X Y, not '" + action + "'");
    // One comparison covers both cases: click needs exactly three words, and show and hide are
    // refused when there are three.
    if (click != (args.size() == 3))
        throw ScriptError("usage: overview show|hide|click X Y");
    HWND frame = session.RequireFrame().frame;
    HWND overview = OverviewOf(frame);
    // A missing overview and a hidden one both count as not shown.
    const bool shown = overview && IsWindowVisible(overview);
    if (click) {
        if (!shown)
            throw ScriptError("the overview is not shown");
        session.Input().Click(overview, MouseButton::Left, ParsePoint(args[1], args[2]));
        return;
    }
    // The command is a toggle, so sending it when the state already fits would do the opposite of
    // what was asked.
    if (shown != (action == "show"))
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(IDM_OVERVIEW, 0), 0);
    // Reached by show and hide even when no command was sent, so that pending window work is done
    // before the next line.
    PumpUntilIdle(session.App());
}

}  // namespace

// Each row gives the word, its usage, its help, the least and the greatest number of words after
// it, and the handler. A handler that starts to read another args element needs its counts changed
// here too.
std::vector<Command> DiagramCommands() {
    return {
        {"command", "command ID|NAME [NOTIFICATION]",
         "send the view's frame a command, as its menu, toolbar and keys do", 1, 2, CommandToFrame},
        {"button", "button ID|NAME", "click a button of the view's toolbar", 1, 1, Button},
        {"button-right", "button-right ID|NAME", "right-click a button of the view's toolbar", 1, 1, ButtonRight},
        {"flyoff", "flyoff ID|NAME INDEX", "open a toolbar button's fly-off and click its face INDEX", 2, 2, FlyOff},
        {"move", "move X Y", "move the pointer over the diagram", 2, 2, Move},
        {"down", "down left|right|middle X Y", "press a mouse button over the diagram", 3, 3, Down},
        {"up", "up left|right|middle X Y", "release a mouse button over the diagram", 3, 3, Up},
        {"click", "click X Y", "left-click the diagram", 2, 2, Click},
        {"rclick", "rclick X Y", "right-click the diagram", 2, 2, RightClick},
        {"dblclick", "dblclick X Y", "double-click the diagram", 2, 2, DoubleClick},
        {"drag", "drag X1 Y1 X2 Y2 [STEPS]",
         "drag with the left button, in STEPS moves (10 unless given)", 4, 5, Drag},
        {"wheel", "wheel X Y DELTA", "turn the mouse wheel over the diagram by DELTA", 3, 3, Wheel},
        {"keydown", "keydown ctrl|alt|shift|space", "hold a key down for the lines that follow", 1, 1, KeyDown},
        {"keyup", "keyup ctrl|alt|shift|space", "let go of a key held by keydown", 1, 1, KeyUp},
        {"key", "key KEY (e.g. A, ctrl+V)", "press and release a key or a chord in the view's focused window", 1, 1,
         Key},
        {"type", "type TEXT (the rest of the line, blanks included)",
         "type TEXT as character input into the window that has the keyboard", 1, kAnyCount, Type},
        {"menu", "menu TEXT | menu dismiss",
         "the answer for the next pop-up menu of the view: the item to pick, or dismiss", 1, kAnyCount, Menu},
        {"options", "options FIELD=VALUE... ok|apply|cancel",
         "the answer for the next options sheet: fields to set, then the button to press", 1, kAnyCount, Options},
        {"resize", "resize W H",
         "resize the view's frame, by its border, to a client area of W by H pixels", 2, 2, Resize},
        {"close-frame", "close-frame", "close the view's frame by its close box", 0, 0, CloseFrame},
        {"export", "export FILE.svg|FILE.png",
         "write the whole diagram as an SVG or PNG picture, as View > Export Picture... does", 1, 1, Export},
        {"overview", "overview show|hide|click X Y",
         "show or hide the view's overview, or click it at its client point X Y", 1, 3, Overview},
    };
}

}  // namespace automation
}  // namespace scenehost
