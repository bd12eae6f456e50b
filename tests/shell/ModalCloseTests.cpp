// "Close" pressed in the utility panel while a modal loop of the view is open (a message
// box, the options sheet): the view goes only once the loop has returned, never under it.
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

}  // namespace
}  // namespace shelltest
