// The frame window through real messages: sizing and layout, the close box, the
// accelerator keys, the menu's check marks and named selections, wheel forwarding.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include <cmath>
#include <regex>

namespace shelltest {
namespace {

const char* const HIDDEN_TEXT = "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel";

// The mapping treats the RECT as two points, hence the 2, and turns screen coordinates into those
// of the direct parent. Rectangles of windows with different parents can therefore be compared by
// size but not by position.
RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The minimum is 150 by 75. {100, 100, 200, 150} is only 100 by 50, so dragging the bottom right
// corner gives right 100 + 150 = 250 and bottom 100 + 75 = 175, while dragging the top left gives
// left 200 - 150 = 50 and top 150 - 75 = 75. A size of exactly 150 by 75 passes unchanged.
TEST_F(ShellTest, SizingStopsAtTheMinimumSize) {
    Show();
    // The edge being dragged stops: dragging the left or top edge keeps the right or bottom.
    const struct {
        WPARAM edge;
        RECT proposed;
        RECT expected;
    } cases[] = {
        {WMSZ_BOTTOMRIGHT, {100, 100, 200, 150}, {100, 100, 250, 175}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 150, 75}, {0, 0, 150, 75}},
        {WMSZ_RIGHT, {0, 0, 149, 300}, {0, 0, 150, 300}},
        {WMSZ_BOTTOM, {10, 20, 600, 94}, {10, 20, 600, 95}},
        {WMSZ_TOPLEFT, {100, 100, 200, 150}, {50, 75, 200, 150}},
        {WMSZ_LEFT, {460, 0, 600, 300}, {450, 0, 600, 300}},
        {WMSZ_TOP, {0, 300, 400, 320}, {0, 245, 400, 320}},
        {WMSZ_TOPRIGHT, {0, 300, 100, 320}, {0, 245, 150, 320}},
        {WMSZ_BOTTOMLEFT, {0, 0, 100, 20}, {-50, 0, 100, 75}},
    };
    for (const auto& c : cases) {
        RECT r = c.proposed;
        SendMessageA(Frame(), WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&r));
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << "edge " << c.edge << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(ShellTest, ResizingLaysOutTheToolbarAndTheClientWindow) {
    Show();
    HWND frame = Frame();
    // 500 by 320 is the outer size; the borders and the menu bar take their share, so the checks
    // below measure against the client area instead of these numbers.
    SetWindowPos(frame, nullptr, 0, 0, 500, 320, SWP_NOMOVE | SWP_NOZORDER);
    RECT area;
    GetClientRect(frame, &area);
    RECT dialog = ChildRect(ToolbarDialog());
    RECT toolbar = ChildRect(Toolbar());
    RECT client = ChildRect(ClientWindow());
    EXPECT_EQ(dialog.left, 0);
    EXPECT_EQ(dialog.top, 0);
    EXPECT_EQ(dialog.right, area.right);
    EXPECT_EQ(toolbar.right - toolbar.left, area.right);
    int t = toolbar.bottom - toolbar.top;
    EXPECT_GT(t, 0);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, t);
    EXPECT_EQ(client.right, area.right);
    EXPECT_EQ(client.bottom, area.bottom);
}

TEST_F(ShellTest, CloseBoxHidesTheViewWithAnInformationBox) {
    Show();
    HWND frame = Frame();
    nlohmann::json before = View();
    host().messageBoxes.clear();
    SendMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].caption, "Info");
    EXPECT_EQ(host().messageBoxes[0].text, HIDDEN_TEXT);
    // Hiding keeps the window alive, which is why Show() below must bring back the same handle and
    // not a new frame.
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_FALSE(View()["visible"].get<bool>());
    Show();
    EXPECT_EQ(Frame(), frame);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(View(), before);
}

TEST_F(ShellTest, KeyAArrangesTheDiagramAsTheHorizontalCommandDoes) {
    Show();
    nlohmann::json built = View();
    // B is the counter-check: a letter with no accelerator has to leave every box where it is, so
    // the change after A is due to A.
    Key('B');
    EXPECT_EQ(Boxes(View()), Boxes(built));
    Key('A');
    std::vector<float> byKey = Boxes(View());
    EXPECT_NE(byKey, Boxes(built));
    // The same arrangement of a freshly built diagram through the menu command.
    Close();
    Show();
    // Both arrangements have to start from the same positions, or comparing their results would
    // prove nothing about the command.
    EXPECT_EQ(Boxes(View()), Boxes(built));
    Command(IDM_ARRANGE_HORIZONTAL);
    EXPECT_EQ(Boxes(View()), byKey);
}

TEST_F(ShellTest, CtrlVTogglesTheViewsVisibility) {
    Show();
    HWND frame = Frame();
    Key('V');  // without Ctrl: no accelerator
    EXPECT_TRUE(IsWindowVisible(frame));
    Key('V', true);
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_FALSE(View()["visible"].get<bool>());
    Key('V', true);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(View()["visible"].get<bool>());
}

struct MenuItemState {
    int id;
    bool checked;
};

// The system sends WM_INITMENU when a menu bar is entered. Sending it by hand lets the frame bring
// its marks up to date without starting a menu loop, which would block the test.
void ExpectChecks(HWND frame, std::initializer_list<MenuItemState> items) {
    HMENU menu = GetMenu(frame);
    ASSERT_NE(menu, nullptr);
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    for (const MenuItemState& item : items) {
        UINT state = GetMenuState(menu, static_cast<UINT>(item.id), MF_BYCOMMAND);
        // GetMenuState answers -1 for an unknown id, and with all bits set that would read as
        // checked. The ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(state, static_cast<UINT>(-1)) << item.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, item.checked) << item.id;
    }
}

TEST_F(ShellTest, MenuShowsTheSettingsAndItsCommandsChangeThem) {
    Show();
    HWND frame = Frame();
    ExpectChecks(frame, {{IDM_COLOUR_STANDARD, false}, {IDM_COLOUR_OBJECT, true}, {IDM_COLOUR_MATERIAL, false}, {IDM_AUTO_ARRANGE, true}, {IDM_DOUBLE_BUFFER, true}, {IDM_MATERIAL_NAMES, false}});
    Command(IDM_COLOUR_MATERIAL);
    Command(IDM_AUTO_ARRANGE);
    Command(IDM_DOUBLE_BUFFER);
    Command(IDM_MATERIAL_NAMES);
    ExpectChecks(frame, {{IDM_COLOUR_STANDARD, false}, {IDM_COLOUR_OBJECT, false}, {IDM_COLOUR_MATERIAL, true}, {IDM_AUTO_ARRANGE, false}, {IDM_DOUBLE_BUFFER, false}, {IDM_MATERIAL_NAMES, true}});
    nlohmann::json view = View();
    EXPECT_EQ(view["colourMode"], IDM_COLOUR_MATERIAL);
    EXPECT_FALSE(view["autoArrange"].get<bool>());
    EXPECT_FALSE(view["doubleBuffer"].get<bool>());
    EXPECT_TRUE(view["showMaterialNames"].get<bool>());
    Command(IDM_COLOUR_STANDARD);
    Command(IDM_AUTO_ARRANGE);
    ExpectChecks(frame, {{IDM_COLOUR_STANDARD, true}, {IDM_COLOUR_OBJECT, false}, {IDM_COLOUR_MATERIAL, false}, {IDM_AUTO_ARRANGE, true}});
}

// What the client window is asked to repaint by a command: the area, and whether its
// background was to be erased (WM_ERASEBKGND reaches it as it paints).
struct RepaintSeen {
    RECT area{};
    bool erased = false;
};

// A hook procedure gets no pointer of the caller's, so these two globals carry the window to watch
// in and the result out. RepaintAfter() sets both before it installs the hook.
HWND watched = nullptr;
bool erasedSeen = false;

LRESULT CALLBACK SeeErase(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // lParam is a CWPSTRUCT only for HC_ACTION, so the code is tested before the structure is
    // read. Erasing of other windows on the thread is passed over.
    if (code == HC_ACTION && call->hwnd == watched && call->message == WM_ERASEBKGND) erasedSeen = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

RepaintSeen RepaintAfter(HWND client, int command, void (*run)(int)) {
    // Paints whatever was already pending, so that the area read below comes from the command
    // alone.
    UpdateWindow(client);
    run(command);
    RepaintSeen seen;
    // Must come before the second UpdateWindow(), which paints and so empties the update region.
    // FALSE keeps the query itself from erasing the background.
    GetUpdateRect(client, &seen.area, FALSE);
    watched = client;
    erasedSeen = false;
    // Hooks this thread only, which needs no module handle, and sees messages sent to a window
    // before its procedure does. It is in place just for the forced paint, so an erase during the
    // command itself is not counted.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, SeeErase, nullptr, GetCurrentThreadId());
    UpdateWindow(client);
    UnhookWindowsHookEx(hook);
    seen.erased = erasedSeen;
    return seen;
}

TEST_F(ShellTest, PaintCommandsRepaintTheWholeClientWithoutErasing) {
    Show();
    HWND client = ClientWindow();
    RECT whole;
    GetClientRect(client, &whole);
    for (int id : {IDM_UPDATE, IDM_COLOUR_STANDARD, IDM_COLOUR_MATERIAL, IDM_COLOUR_OBJECT, IDM_MATERIAL_NAMES}) {
        const RepaintSeen seen = RepaintAfter(client, id, &ShellTest::Command);
        EXPECT_TRUE(EqualRect(&seen.area, &whole)) << id;
        EXPECT_FALSE(seen.erased) << id;
    }
    // Arranging erases, as the view's moves do.
    EXPECT_TRUE(RepaintAfter(client, IDM_ARRANGE_HORIZONTAL, &ShellTest::Command).erased);
    // Double buffering changes nothing on the screen until the next paint.
    const RepaintSeen seen = RepaintAfter(client, IDM_DOUBLE_BUFFER, &ShellTest::Command);
    EXPECT_TRUE(IsRectEmpty(&seen.area));
    EXPECT_FALSE(View()["doubleBuffer"].get<bool>());
}

std::vector<std::pair<std::string, UINT>> NamedSelectionItems(HWND frame) {
    HMENU menu = GetMenu(frame);
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // Positions count from 0: the second menu of the bar, then its fifth entry, the Named
    // Selections sub-menu. An entry inserted before either one shifts these numbers.
    HMENU named = GetSubMenu(GetSubMenu(menu, 1), 4);
    std::vector<std::pair<std::string, UINT>> items;
    for (int i = 0; i < GetMenuItemCount(named); ++i) {
        char text[64] = "";
        GetMenuStringA(named, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(text, GetMenuItemID(named, i));
    }
    return items;
}

TEST_F(ShellTest, NamedSelectionsListTheHostsSetsOnEachOpening) {
    Show();
    HWND frame = Frame();
    using Items = std::vector<std::pair<std::string, UINT>>;
    const Items resource = {{"Name1", IDM_NAMED_SET_FIRST}, {"Name 128", IDM_NAMED_SET_LAST}};
    EXPECT_EQ(NamedSelectionItems(frame), resource);

    scene().SetNamedSet("Front", {scene().FindByName("Box01")});
    scene().SetNamedSet("Back", {scene().FindByName("Camera01")});
    Items both = resource;
    both.push_back({"Front", IDM_NAMED_SET_ITEM_FIRST});
    both.push_back({"Back", IDM_NAMED_SET_ITEM_FIRST + 1});
    EXPECT_EQ(NamedSelectionItems(frame), both);
    EXPECT_EQ(NamedSelectionItems(frame), both);  // opening again does not pile them up

    scene().RemoveNamedSet("Front");
    Items one = resource;
    // Ids follow the position in the list, not the set: with Front gone, Back moves from the
    // second id to the first.
    one.push_back({"Back", IDM_NAMED_SET_ITEM_FIRST});
    EXPECT_EQ(NamedSelectionItems(frame), one);
}

// The listed sets are not commands: none of their items reaches the dispatcher, however
// many sets there are (the 3rd once shared the Geometry filter's number, the 28th About's).
TEST_F(ShellTest, ChoosingANamedSelectionItemRunsNoCommand) {
    Show();
    HWND frame = Frame();
    for (int i = 0; i < 30; ++i) scene().SetNamedSet("Set" + std::to_string(i), {scene().FindByName("Box01")});
    const nlohmann::json before = View();
    const size_t boxes = host().messageBoxes.size();
    for (const auto& item : NamedSelectionItems(frame)) {
        if (item.first.rfind("Set", 0) != 0) continue;
        EXPECT_GE(item.second, static_cast<UINT>(IDM_NAMED_SET_ITEM_FIRST));
        // A high word of 0 marks the command as coming from a menu, as a real choice would.
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(item.second, 0), 0);
    }
    EXPECT_EQ(host().messageBoxes.size(), boxes) << "no About box or other dialog";
    EXPECT_EQ(View(), before);
    EXPECT_EQ(PressedButtons().size(), 7u) << "Select and the six filters";
}

TEST_F(ShellTest, WheelOverTheFrameZoomsTheDiagram) {
    Show();
    nlohmann::json before = View();
    POINT p = {200, 150};
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages, so the client
    // point is converted first.
    ClientToScreen(ClientWindow(), &p);
    SendMessageA(Frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
    nlohmann::json after = View();
    auto height = [](const nlohmann::json& view) {
        const auto& box = view["allNodes"][1];
        return box["bottom"].get<float>() - box["top"].get<float>();
    };
    // One notch, a delta of 120, has to scale the box by 1.02 to the power 12, about 1.268. The
    // tolerance leaves room for rounding.
    EXPECT_NEAR(height(after) / height(before), std::pow(1.02, 12), 0.02);
}

// Keys that are not the view's accelerators keep their system meaning: Alt+F4 closes, which
// hides the view as the close box does.
TEST_F(ShellTest, AltF4StillReachesTheSystem) {
    Show();
    host().messageBoxes.clear();
    // Bit 29 says that Alt is held, bits 16 to 23 hold the scan code and the low word is a repeat
    // count of 1.
    const LPARAM altHeld = (1LL << 29) | (static_cast<LPARAM>(MapVirtualKeyA(VK_F4, 0)) << 16) | 1;
    SendMessageA(Frame(), WM_SYSKEYDOWN, VK_F4, altHeld);
    // The system's default handling turns the key into a close command that arrives through the
    // queue, so messages must be pumped before the frame is hidden.
    ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(Frame()); }));
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].text, HIDDEN_TEXT);
    EXPECT_NE(Frame(), nullptr) << "hidden, not destroyed";
}

// Without the help file, "Contents" says so once; no viewer is started to ask for it.
TEST_F(ShellTest, ContentsWithoutTheHelpFileSaysSo) {
    Show();
    host().messageBoxes.clear();
    Command(IDM_HELP_CONTENTS);
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].caption, "Quillo View");
    // Only fragments are searched for, so the wording around them and any folder in front of the
    // file name may change.
    EXPECT_NE(host().messageBoxes[0].text.find("help file was not found"), std::string::npos)
        << host().messageBoxes[0].text;
    EXPECT_NE(host().messageBoxes[0].text.find("qv.hlp"), std::string::npos);
}

TEST_F(ShellTest, AboutBoxShowsTheTitleAndTheBuildDate) {
    Show();
    host().messageBoxes.clear();
    Command(IDM_ABOUT);
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].caption, "About Quillo View");
    const std::string& text = host().messageBoxes[0].text;
    EXPECT_EQ(text.rfind("QuilloView Beta2", 0), 0u) << text;
    // "Sat May 30 11:56:52 1998"
    EXPECT_TRUE(std::regex_search(text, std::regex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 0-9][0-9] "
                                                   "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
        << text;
}

}  // namespace
}  // namespace shelltest
