// Diagram-window commands against the stand-in diagram window: mouse input with its key
// flags and real key state, pop-up menus answered from the script, accelerators, the
// toolbar, the options sheet, other dialogs, resizing, closing, dumps and snapshots.
#include "AutomationFixture.h"
#include "FakeDiagram.h"
#include "PngTestDecoder.h"

#include <hostcore/Scene.h>

using automationtest::AutomationTest;
using automationtest::FakeDiagram;
using automationtest::Quote;
using automationtest::RecordedInput;
using automationtest::TempPath;
using nlohmann::json;
namespace fake = automationtest;

namespace {

class DiagramScriptTest : public AutomationTest {
protected:
    // The base class comes first because it starts the application. Messages from creating the
    // window are then processed and the recorded input is cleared, so index 0 in a test is the
    // first message its script caused.
    void SetUp() override {
        AutomationTest::SetUp();
        diagram = std::make_unique<FakeDiagram>();
        app->ProcessPendingMessages();
        diagram->input.clear();
    }
    // Teardown runs in the reverse order: the diagram window goes while the application still
    // exists.
    void TearDown() override {
        diagram.reset();
        AutomationTest::TearDown();
    }

    // The log is closed for reading and then opened again, so a later Run in the same test can
    // still write to it.
    std::string Log() {
        app->Log().Close();
        const std::string text = LogText();
        app->Log().Open(logPath);
        return text;
    }
    // Both parts must match exactly. A command from an accelerator carries notification 1, so
    // looking for it with the default 0 finds nothing.
    bool Commanded(WORD id, WORD notification = 0) const {
        for (const auto& c : diagram->commands)
            if (c.first == id && c.second == notification)
                return true;
        return false;
    }
    // nth counts from 0 and goes down only on a matching message, because && stops at the first
    // false operand. With nth 1 the first match lowers it to 0 and the second is returned. The
    // pointer refers into diagram->input and lasts only until that list changes.
    const RecordedInput* Find(UINT message, size_t nth = 0) const {
        for (const RecordedInput& r : diagram->input)
            if (r.message == message && nth-- == 0)
                return &r;
        return nullptr;
    }

    std::unique_ptr<FakeDiagram> diagram;
};

// Packs x into the low word and y into the high word, as mouse messages do: At(40, 50) is
// 0x00320028.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// The flags describe the state after the event, so the press includes its own button and the
// release has none.
TEST_F(DiagramScriptTest, ClickMovesThenPressesAndReleases) {
    ASSERT_EQ(Run("click 40 50"), 0) << Log();
    EXPECT_EQ(diagram->InputMessages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(diagram->input[0].lParam, At(40, 50));
    EXPECT_EQ(diagram->input[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(diagram->input[1].lParam, At(40, 50));
    EXPECT_EQ(diagram->input[2].wParam, 0u);
    EXPECT_EQ(GetActiveWindow(), diagram->frame);
}

// Control shows both in the message flags and in the key state. The space bar has no MK_ flag, so
// the second click's wParam is the left button alone and only the key state tells that it is held.
TEST_F(DiagramScriptTest, HeldKeysAreRealAndReachTheFlags) {
    ASSERT_EQ(Run("keydown ctrl\nclick 5 5\nkeyup ctrl\nkeydown space\nclick 6 6\nkeyup space"), 0) << Log();
    const RecordedInput* first = Find(WM_LBUTTONDOWN, 0);
    const RecordedInput* second = Find(WM_LBUTTONDOWN, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
    EXPECT_TRUE(first->ctrlHeld);
    EXPECT_FALSE(first->spaceHeld);
    EXPECT_EQ(second->wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_FALSE(second->ctrlHeld);
    EXPECT_TRUE(second->spaceHeld);
    // Both functions set the top bit of a SHORT while a key is down, so a value of 0 or more means
    // the key has been let go.
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_SPACE), 0);
}

TEST_F(DiagramScriptTest, AltCanBeHeldWithoutOpeningTheMenuBar) {
    ASSERT_EQ(Run("keydown alt\nclick 7 7\nkeyup alt\nclick 8 8"), 0) << Log();
    // Two clicks of three messages each: the click after Alt is released must arrive as completely
    // as the one before.
    EXPECT_EQ(diagram->InputMessages().size(), 6u);
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(DiagramScriptTest, DragPressesMovesInStepsAndReleases) {
    ASSERT_EQ(Run("drag 10 10 50 30 4"), 0) << Log();
    const std::vector<UINT> expected = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE,
                                        WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP};
    ASSERT_EQ(diagram->InputMessages(), expected);
    // Forty across and twenty down in 4 steps makes 10 and 5 a step, so the moves go to (20, 15),
    // (30, 20), (40, 25) and (50, 30). Index 0 is the move to the starting point and index 1 the
    // press, which puts the first step at index 2.
    EXPECT_EQ(diagram->input[2].lParam, At(20, 15));
    EXPECT_EQ(diagram->input[5].lParam, At(50, 30));
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(diagram->input[i].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(diagram->input[6].lParam, At(50, 30));
}

TEST_F(DiagramScriptTest, DoubleClickAndOtherButtons) {
    ASSERT_EQ(Run("dblclick 3 4\ndown middle 1 2\nup middle 3 4\ndown left 9 9\nmove 10 10"), 0) << Log();
    const std::vector<UINT> expected = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                                        WM_LBUTTONUP,   WM_MOUSEMOVE,   WM_MBUTTONDOWN, WM_MOUSEMOVE,
                                        WM_MBUTTONUP,   WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_MOUSEMOVE,
                                        WM_LBUTTONUP};
    EXPECT_EQ(diagram->InputMessages(), expected);
    // Index 7 is the move that "up middle 3 4" makes before it releases, so the middle button
    // still shows as held.
    EXPECT_EQ(diagram->input[7].wParam, static_cast<WPARAM>(MK_MBUTTON));
    EXPECT_EQ(diagram->input[11].wParam, static_cast<WPARAM>(MK_LBUTTON));
    // The left button still down at the end of the script is let go.
    EXPECT_EQ(diagram->input.back().wParam, 0u);
}

TEST_F(DiagramScriptTest, ButtonsThatAreNotDownCannotBeReleased) {
    EXPECT_EQ(Run("up left 1 1"), 1);
    EXPECT_NE(Log().find("test.script:1: the left button is not down"), std::string::npos);
    // The line number in the message is that of the second press: the first one is valid.
    EXPECT_EQ(Run("down left 1 1\ndown left 2 2"), 1);
    EXPECT_NE(Log().find("test.script:2: the left button is already down"), std::string::npos);
}

TEST_F(DiagramScriptTest, ContextMenusTakeTheQueuedAnswers) {
    // The answer has to be queued before the click, since the menu opens while the click is being
    // handled.
    ASSERT_EQ(Run("menu Hide\nrclick 20 20"), 0) << Log();
    EXPECT_EQ(diagram->contextChoice, fake::kContextHide);
    // Answers are used in the order they were queued: Select goes to the first menu and Open to
    // the second, so Open is the choice that remains. The dump lists this run's two menus, not the
    // one opened by the run above.
    const json dump = RunAndDump("menu Select\nrclick 20 20\nmenu Open\nrclick 20 20");
    EXPECT_EQ(diagram->contextChoice, fake::kContextOpen);
    ASSERT_EQ(dump["menus"].size(), 2u);
    const json& items = dump["menus"][1];
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2]["text"], "&Hide");
    EXPECT_EQ(items[2]["id"], fake::kContextHide);
    EXPECT_EQ(items[3]["grayed"], true);
    EXPECT_EQ(items[1]["separator"], true);
    // Open sits in a submenu, so an answer can name an item below the top level.
    EXPECT_EQ(items[4]["items"][1]["text"], "Open");
}

TEST_F(DiagramScriptTest, UnansweredOrGreyedMenusFailTheirLine) {
    // Without keepGoing the script stops at the failed line, so the node on the next line must not
    // exist afterwards.
    EXPECT_EQ(Run("rclick 20 20\ncreate geometry After"), 1);
    EXPECT_EQ(diagram->contextChoice, 0);
    EXPECT_NE(Log().find("test.script:1: a pop-up menu opened with no answer queued"), std::string::npos);
    EXPECT_FALSE(hostcore::Scene::Get().FindByName("After"));
    EXPECT_EQ(Run("menu Unhide\nrclick 5 5"), 1);
    EXPECT_EQ(diagram->contextChoice, 0);
    EXPECT_NE(Log().find("test.script:2: the pop-up menu item 'Unhide' is greyed"), std::string::npos);
}

TEST_F(DiagramScriptTest, KeysReachTheFrameAcceleratorsWithTheirModifiers) {
    // The order matters: ctrl+V hides the frame, and a hidden frame takes no keys, so A has to
    // come first.
    ASSERT_EQ(Run("key A\nkey ctrl+V"), 0) << Log();
    EXPECT_TRUE(Commanded(IDM_ARRANGE_HORIZONTAL, 1));
    EXPECT_TRUE(Commanded(IDM_TOGGLE_VIEW, 1));
    EXPECT_FALSE(IsWindowVisible(diagram->frame));
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(Run("key ctrl+V"), 1) << "a hidden frame takes no keys";
}

TEST_F(DiagramScriptTest, WheelGoesToTheFrameWithScreenCoordinates) {
    ASSERT_EQ(Run("wheel 30 40 -120"), 0) << Log();
    const RecordedInput* wheel = Find(WM_MOUSEWHEEL);
    ASSERT_TRUE(wheel);
    // The wheel's distance is a signed value in the high word. Without the cast to short, -120
    // would read as 65416.
    EXPECT_EQ(static_cast<short>(HIWORD(wheel->wParam)), -120);
    // The script gives client coordinates, but WM_MOUSEWHEEL carries screen coordinates, so the
    // expected point is converted first.
    POINT screen = {30, 40};
    ClientToScreen(diagram->client, &screen);
    EXPECT_EQ(wheel->lParam, At(screen.x, screen.y));
}

TEST_F(DiagramScriptTest, CommandsGoToTheFrameByNameOrNumberWithTheirNotification) {
    ASSERT_EQ(Run("command arrange-horizontal 5\ncommand 40032"), 0) << Log();
    EXPECT_TRUE(Commanded(IDM_ARRANGE_HORIZONTAL, 5));
    EXPECT_TRUE(Commanded(IDM_AUTO_ARRANGE, 0));
    EXPECT_EQ(Run("command zoom-extends"), 1);
    EXPECT_NE(Log().find("test.script:1: no command named 'zoom-extends'; did you mean 'zoom-extents'? "
                         "(a number, or a name that scenehost --script-help lists)"),
              std::string::npos)
        << Log();
}

TEST_F(DiagramScriptTest, ToolbarButtonsClickRightClickAndFlyOffs) {
    // The right-click opens a pop-up menu, so its answer is queued on the line before it.
    const json dump = RunAndDump("button select\nmenu Select\nbutton-right show-lights\nflyoff zoom-extents 1");
    EXPECT_TRUE(Commanded(IDM_SELECT));
    EXPECT_TRUE(Commanded(IDM_FILTER_LIGHTS, 0x1FF7));
    EXPECT_EQ(diagram->contextChoice, fake::kContextSelect);
    EXPECT_TRUE(Commanded(IDM_ZOOM_EXTENTS));
    // The parentheses keep the preprocessor from splitting the macro's arguments at the comma,
    // which braces alone do not prevent.
    EXPECT_EQ(dump["toolbar"]["pressed"], (json{IDM_SELECT, IDM_FILTER_LIGHTS}));
    // A list of pairs that start with a string becomes a JSON object, so this expects the button's
    // id as key and face 1 as value.
    EXPECT_EQ(dump["toolbar"]["flyoff"], (json{{std::to_string(IDM_ZOOM_EXTENTS), 1}}));
}

TEST_F(DiagramScriptTest, ToolbarMistakesAreErrors) {
    // The second and third cases differ: show-shapes is a known command that has no button here,
    // while frobnicate is not a command name at all.
    const std::pair<const char*, const char*> cases[] = {
        {"button 12345", "the toolbar has no button 12345"},
        {"button show-shapes", "the toolbar has no button show-shapes"},
        {"button frobnicate", "no command named 'frobnicate'"},
        {"flyoff select 0", "the toolbar button select has no fly-off"},
        {"flyoff zoom-extents 2", "has faces 0 to 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.first), 1) << c.first;
        EXPECT_NE(Log().find(c.second), std::string::npos) << c.first;
    }
}

TEST_F(DiagramScriptTest, DumpReportsViewClientMenuAndMessages) {
    // Set before the dump so that the menu item is reported as checked.
    diagram->autoArrange = true;
    const json dump = RunAndDump("command about");
    // Both sides are compared as parsed JSON, so spacing and the order of keys do not matter.
    EXPECT_EQ(dump["view"], json::parse(diagram->viewReport));
    RECT area;
    GetClientRect(diagram->client, &area);
    EXPECT_EQ(dump["client"]["width"], area.right);
    EXPECT_EQ(dump["client"]["height"], area.bottom);
    EXPECT_EQ(dump["client"]["hscroll"], (json{{"min", 0}, {"max", 999}, {"page", 100}, {"pos", 250}}));
    EXPECT_EQ(dump["client"]["vscroll"]["pos"], 40);
    ASSERT_EQ(dump["frameMenu"].size(), 2u);
    EXPECT_EQ(dump["frameMenu"][0]["text"], "&View");
    EXPECT_EQ(dump["frameMenu"][0]["items"][0]["text"], "Auto Arrange");
    EXPECT_EQ(dump["frameMenu"][0]["items"][0]["checked"], true);
    EXPECT_EQ(dump["frameMenu"][1]["grayed"], true);
    // The About box's caption, but not the dump's own "Test OK".
    EXPECT_EQ(diagram->aboutResult, IDOK);
    EXPECT_EQ(dump["messages"], (json{fake::kAboutCaption}));
    // The dump itself sends this command to the frame; the script sent only "about".
    EXPECT_TRUE(Commanded(IDM_TEST));
}

TEST_F(DiagramScriptTest, BrokenViewReportFailsTheDump) {
    diagram->viewReport = "{not json";
    // A bad report costs only the view: the dump is still written, with null in its place, and the
    // exit code tells of the failure.
    int code = 0;
    const json dump = RunAndDump("", &code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(dump["view"].is_null());
    EXPECT_NE(Log().find("not a JSON object"), std::string::npos);
}

TEST_F(DiagramScriptTest, CloseBoxHidesTheFrameAndItsInfoIsRecordedOnce) {
    json dump = RunAndDump("close-frame");
    EXPECT_FALSE(IsWindowVisible(diagram->frame));
    EXPECT_EQ(dump["messages"], (json{fake::kHiddenText}));
    // Messages are recorded per run, so a second dump must not repeat the text shown on closing.
    dump = RunAndDump("");
    EXPECT_EQ(dump["messages"], json::array());
    EXPECT_EQ(Run("click 1 1"), 1);
    EXPECT_NE(Log().find("the diagram window is hidden"), std::string::npos);
}

TEST_F(DiagramScriptTest, OptionsSheetTakesFieldsAndButtons) {
    // A field takes a choice by name or by number; Tree is stored as 3. As with menus, the answer
    // is queued before the command that opens the sheet.
    ASSERT_EQ(Run("options createArrange=Tree linkArrange=0 alwaysMoveChildren=1 ok\ncommand options"), 0) << Log();
    EXPECT_EQ(diagram->options.createArrange, 3);
    EXPECT_EQ(diagram->options.linkArrange, 0);
    EXPECT_EQ(diagram->options.alwaysMoveChildren, 1);
    EXPECT_EQ(diagram->options.deleteArrange, 0);

    // The count is cleared so that the next run shows whether cancelling applied anything.
    // linkArrange is still 0 from the first run, and must stay so although the answer asked for
    // Tree.
    diagram->options.applies = 0;
    ASSERT_EQ(Run("options linkArrange=Tree deleteArrange=All cancel\ncommand options"), 0) << Log();
    EXPECT_EQ(diagram->options.linkArrange, 0);
    EXPECT_EQ(diagram->options.applies, 0);

    // Apply without ok must store the value too.
    ASSERT_EQ(Run("options linkArrange=Tree apply\ncommand options"), 0) << Log();
    EXPECT_EQ(diagram->options.linkArrange, 3);
    EXPECT_GT(diagram->options.applies, 0);
}

TEST_F(DiagramScriptTest, OptionsAnswersForDisabledControlsOrASheetWithoutAnAnswerFail) {
    EXPECT_EQ(Run("options groupArrange=3 ok\ncommand options"), 1);
    EXPECT_NE(Log().find("test.script:2: options: the control for groupArrange is disabled"), std::string::npos);
    // The answer asked for 3, so the old value 2 shows that the disabled control was left alone.
    EXPECT_EQ(diagram->options.groupArrange, 2);
    EXPECT_EQ(Run("command options"), 1);
    EXPECT_NE(Log().find("opened with no options answer queued; cancelled"), std::string::npos);
    EXPECT_EQ(diagram->options.applies, 0);
}

TEST_F(DiagramScriptTest, ResizeSetsTheClientAreaWithinTheFramesMinimum) {
    ASSERT_EQ(Run("resize 400 300"), 0) << Log();
    RECT area;
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    GetClientRect(diagram->frame, &area);
    EXPECT_EQ(area.right, 400);
    EXPECT_EQ(area.bottom, 300);
    EXPECT_GT(diagram->sizingCalls, 0);
    ASSERT_EQ(Run("resize 20 10"), 0) << Log();
    // The minimum applies to the whole window, borders included, so the outer rectangle is
    // measured here and not the client area.
    RECT outer;
    GetWindowRect(diagram->frame, &outer);
    EXPECT_EQ(outer.right - outer.left, 150);
    EXPECT_EQ(outer.bottom - outer.top, 75);
}

TEST_F(DiagramScriptTest, SnapshotsHoldThePaintedPixels) {
    const std::string clientPng = TempPath("client.png"), framePng = TempPath("frame.png");
    ASSERT_EQ(Run("snapshot " + Quote(clientPng) + "\nsnapshot frame " + Quote(framePng)), 0) << Log();
    const auto client = automationtest::DecodePngFile(clientPng);
    ASSERT_TRUE(client.zlibOk) << client.error;
    RECT area;
    GetClientRect(diagram->client, &area);
    EXPECT_EQ(client.width, static_cast<uint32_t>(area.right));
    EXPECT_EQ(client.height, static_cast<uint32_t>(area.bottom));
    EXPECT_EQ(client.Pixel(1, 1), 0x0AC81Eu);
    EXPECT_EQ(client.Pixel(10, 10), 0x0000FFu);
    const auto frame = automationtest::DecodePngFile(framePng);
    ASSERT_TRUE(frame.zlibOk) << frame.error;
    RECT outer;
    GetWindowRect(diagram->frame, &outer);
    EXPECT_EQ(frame.width, static_cast<uint32_t>(outer.right - outer.left));
    // The frame's picture starts at the window's outer corner. The client point goes to screen
    // coordinates and the corner is subtracted, which must lead to the same colour as in the
    // client's own picture.
    POINT inClient = {20, 20};
    MapWindowPoints(diagram->client, nullptr, &inClient, 1);
    EXPECT_EQ(frame.Pixel(inClient.x - outer.left, inClient.y - outer.top), 0x0AC81Eu);
    DeleteFileA(clientPng.c_str());
    DeleteFileA(framePng.c_str());

    EXPECT_EQ(Run("close-frame\nsnapshot " + Quote(clientPng)), 1);
    EXPECT_NE(Log().find("test.script:2: the window is hidden"), std::string::npos);
}

}  // namespace
