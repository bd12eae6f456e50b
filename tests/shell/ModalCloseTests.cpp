// "Close" pressed in the utility panel while a modal loop of the view is open (a message
// box, the options sheet, a box the host opens for a command of the view): the view goes
// only once the loop has returned, never under it.
#include "ShellFixture.h"

#include "QuilloIds.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, CloseDuringAMessageBoxOfTheViewWaitsForTheBox) {
    Show();
    bool frameDuringBox = false;
    ASSERT_TRUE(InNextDialog(
        [&](HWND box) {
            Close();
            frameDuringBox = Frame() != nullptr;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        },
        [] { Command(IDM_TEST); }));  // the "Test OK" box
    EXPECT_TRUE(frameDuringBox) << "the view stays while its box is open";
    EXPECT_TRUE(PumpUntil([] { return Frame() == nullptr; })) << "and goes once the box has returned";
}

TEST_F(ShellTest, CloseDuringTheOptionsSheetWaitsForTheSheet) {
    Show();
    bool frameDuringSheet = false;
    ASSERT_TRUE(InNextDialog(
        [&](HWND sheet) {
            Close();
            frameDuringSheet = Frame() != nullptr;
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        },
        [] { Command(IDM_OPTIONS); }));
    EXPECT_TRUE(frameDuringSheet);
    EXPECT_TRUE(PumpUntil([] { return Frame() == nullptr; }));
    Show();  // a new view after the deferred close
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(ShellTest, ShowAfterCloseDuringAModalLoopKeepsTheView) {
    Show();
    HWND frame = Frame();
    ASSERT_TRUE(InNextDialog(
        [&](HWND box) {
            Close();
            Show();
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        },
        [] { Command(IDM_TEST); }));
    ASSERT_TRUE(testkit::PumpPastWaitingTimers()) << "a close still waiting has run";
    EXPECT_EQ(Frame(), frame) << "the last word was Show";
    EXPECT_TRUE(IsWindowVisible(frame));
}

// The host's own boxes for a command of the view (the group's name, the node properties)
// leave the view's frame enabled, so its close can come while the command is under way.
TEST_F(ShellTest, CloseDuringTheHostsBoxForAViewCommandWaitsForTheCommand) {
    struct Case {
        const char* what;
        int command;
        bool autoSync;
    };
    const Case cases[] = {{"Group", IDM_GROUP, false}, {"Properties", IDM_PROPERTIES, true}};
    for (const Case& c : cases) {
        Show();
        if (c.autoSync) ClickButton(IDM_SYNC_SELECTION);
        Command(IDM_SELECT_ALL);
        bool asked = false, frameDuringBox = false;
        auto closeMeanwhile = [&] {
            asked = true;
            Close();
            frameDuringBox = Frame() != nullptr;
        };
        host().ChangeHooks([&](hostcore::ApplicationHooks& hooks) {
            hooks.askGroupName = [&](std::string* name) {
                closeMeanwhile();
                *name = "Group99";
                return true;
            };
            hooks.runCommand = [&](int) { closeMeanwhile(); };
        });
        Command(c.command);
        host().ChangeHooks([](hostcore::ApplicationHooks& hooks) {
            hooks.askGroupName = nullptr;
            hooks.runCommand = nullptr;
        });
        EXPECT_TRUE(asked) << c.what;
        EXPECT_TRUE(frameDuringBox) << c.what << ": the view stays while the host's box is open";
        EXPECT_TRUE(PumpUntil([] { return Frame() == nullptr; })) << c.what << ": and goes after the command";
    }
    EXPECT_NE(scene().FindByName("Group99"), nullptr) << "the group was made";
}

}  // namespace
}  // namespace shelltest
