// The utility's command-panel page and the view's life: Show, Hide and Close pressed on
// the page as the user presses them.
#include "ShellFixture.h"

#include "QuilloIds.h"

namespace shelltest {
namespace {

using Names_t = std::vector<std::string>;
// Depth-first order, each parent before its children: Sphere01 and Light01 follow Box01 and come
// before Camera01. Tests compare the whole list, so a missing, doubled or reordered node fails.
const Names_t SCENE_NAMES = {"Scene Root", "Box01", "Sphere01", "Light01", "Camera01"};

TEST_F(ShellTest, BeginEditingAddsThePageWithItsThreeButtons) {
    // Fatal, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(host().pageRequests.empty());
    const auto& request = host().pageRequests.back();
    EXPECT_EQ(request.module, host().module);
    EXPECT_EQ(request.dialogId, 101);
    EXPECT_EQ(request.title, "Parameters");
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_SHOW, "Show"}, {IDC_HIDE, "Hide"}, {IDC_CLOSE, "Close"}};
    for (const auto& b : buttons) {
        char text[32] = "";
        GetDlgItemTextA(host().page, b.id, text, sizeof text);
        EXPECT_STREQ(text, b.text) << b.id;
    }
}

TEST_F(ShellTest, PagePassesItsMouseMessagesToTheHostPanel) {
    const UINT passed[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    for (UINT message : passed) SendMessageA(host().page, message, MK_LBUTTON, MAKELPARAM(5, 6));
    // The right button is sent last and must not be passed on: four messages go to the page, and
    // three are expected at the panel.
    SendMessageA(host().page, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
    // SendMessageA returns after the page has handled the message, so the records are complete
    // here without pumping. The size is asserted before the loop indexes them.
    ASSERT_EQ(host().panelMouse.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host().panelMouse[i].window, host().page);
        EXPECT_EQ(host().panelMouse[i].message, passed[i]);
        EXPECT_EQ(host().panelMouse[i].wParam, static_cast<WPARAM>(MK_LBUTTON));
        EXPECT_EQ(host().panelMouse[i].lParam, MAKELPARAM(5, 6));
    }
}

// An empty accelerator list also shows that Close does not unregister a table that was never
// registered.
TEST_F(ShellTest, HideAndCloseWithoutAViewDoNothing) {
    Hide();
    Close();
    EXPECT_TRUE(FrameWindows().empty());
    EXPECT_TRUE(host().messageBoxes.empty());
    EXPECT_TRUE(host().accelerators.empty());
}

TEST_F(ShellTest, ShowBuildsTheDiagramAndRegistersTheAccelerators) {
    Show();
    HWND frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetWindow(frame, GW_OWNER), host().mainWindow);
    EXPECT_EQ(testkit::WindowText(frame), "Quillo View");
    nlohmann::json view = View();
    EXPECT_EQ(Names(view), SCENE_NAMES);
    EXPECT_TRUE(view["visible"].get<bool>());
    EXPECT_NE(view["magic"].get<unsigned>(), 0u);

    ASSERT_EQ(host().accelerators.size(), 1u);
    EXPECT_EQ(host().accelerators[0].window, frame);
    EXPECT_NE(host().accelerators[0].table, nullptr);
    EXPECT_TRUE(host().accelerators[0].registered);
    // Kept so that the record made by Close can be matched: the same window and table must be
    // unregistered as were registered. After Close, frame is a dead handle, good for comparison
    // and IsWindow.
    HACCEL table = host().accelerators[0].table;
    Close();
    ASSERT_EQ(host().accelerators.size(), 2u);
    EXPECT_EQ(host().accelerators[1].window, frame);
    EXPECT_EQ(host().accelerators[1].table, table);
    EXPECT_FALSE(host().accelerators[1].registered);
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(ShellTest, ShowTwiceCreatesOneViewAndHideThenShowKeepsIt) {
    Show();
    std::vector<HWND> frames = FrameWindows();
    ASSERT_EQ(frames.size(), 1u);
    // The whole JSON state is kept, magic included, so a later Show that rebuilt the view or
    // changed any reported value would break the equality.
    nlohmann::json first = View();
    Show();
    EXPECT_EQ(FrameWindows(), frames);
    EXPECT_EQ(View(), first);

    Hide();
    EXPECT_FALSE(IsWindowVisible(frames[0]));
    // A hidden view still has its frame and answers the Test command; without a frame, View would
    // give null.
    nlohmann::json hidden = View();
    EXPECT_FALSE(hidden["visible"].get<bool>());
    Show();
    EXPECT_EQ(FrameWindows(), frames);
    EXPECT_TRUE(IsWindowVisible(frames[0]));
    EXPECT_EQ(View(), first);
}

TEST_F(ShellTest, CloseThenShowBuildsAFreshDiagramUnderANewMagic) {
    Show();
    HWND oldFrame = Frame();
    // Has to be read before Close, since there is no state to ask for once the frame is gone.
    unsigned oldMagic = View()["magic"].get<unsigned>();
    Close();
    EXPECT_TRUE(FrameWindows().empty());
    EXPECT_FALSE(IsWindow(oldFrame));
    Show();
    nlohmann::json view = View();
    EXPECT_NE(view["magic"].get<unsigned>(), oldMagic);
    EXPECT_NE(view["magic"].get<unsigned>(), 0u);
    // The old view's chunks are stale: every node gets one new window, none twice.
    EXPECT_EQ(Names(view), SCENE_NAMES);
    EXPECT_EQ(view["toolMode"], 1);
}

TEST_F(ShellTest, WindowsDestroyedByTheSystemAreMadeAgainByShow) {
    Show();
    HWND oldFrame = Frame();
    nlohmann::json before = View();
    // Takes the frame away without the page's Close button. The accelerators must be unregistered
    // all the same, which gives the second record; Show then adds the third and Close the fourth.
    DestroyWindow(oldFrame);
    EXPECT_TRUE(FrameWindows().empty());
    ASSERT_EQ(host().accelerators.size(), 2u);
    EXPECT_EQ(host().accelerators[1].window, oldFrame);
    EXPECT_FALSE(host().accelerators[1].registered);

    Show();
    HWND frame = Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(ClientWindow(), nullptr);
    ASSERT_NE(Toolbar(), nullptr);
    ASSERT_EQ(host().accelerators.size(), 3u);
    EXPECT_EQ(host().accelerators[2].window, frame);
    EXPECT_TRUE(host().accelerators[2].registered);
    nlohmann::json after = View();
    // Unlike Close followed by Show, which brings a new magic, losing the windows keeps the old
    // one: the view itself outlives its frame.
    EXPECT_EQ(after["magic"], before["magic"]);
    EXPECT_EQ(Names(after), SCENE_NAMES);
    EXPECT_EQ(after["toolMode"], 1);
    // Ctrl+V is expected to hide the frame, which the visibility check below relies on.
    Key('V', true);  // the new window's accelerators work
    EXPECT_FALSE(IsWindowVisible(frame));
    Close();
    ASSERT_EQ(host().accelerators.size(), 4u);
    EXPECT_EQ(host().accelerators[3].window, frame);
    EXPECT_FALSE(host().accelerators[3].registered);
}

TEST_F(ShellTest, EndingTheUtilityLeavesTheViewShownAndWorking) {
    Show();
    HWND frame = Frame();
    host().EndEditing();
    EXPECT_EQ(host().page, nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(Names(View()), SCENE_NAMES);
    // Close presses a button on the page, and the page is gone after EndEditing, so the utility
    // must be opened again first.
    host().BeginEditing();
    Close();
    EXPECT_FALSE(IsWindow(frame));
}

}  // namespace
}  // namespace shelltest
