// The command panel: choosing a utility begins its editing and shows its page, "Close"
// ends it and removes the page, opening another ends the first; a page asking to be
// closed from inside itself is closed afterwards; dragging a page scrolls the panel.
#include "AppFixture.h"

#include "windows/CommandPanel.h"
#include "plugins/UtilityHost.h"

using namespace apptest;

namespace {

constexpr int kShowButton = 1001, kCloseButton = 1003;

int ShowPresses() {
    HMODULE module = GetModuleHandleA("testutil.dlu");
    auto presses = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "TestUtilShowPresses")));
    return presses ? presses() : -1;
}

// The user picks a name in the Utilities list.
void ChooseInList(scenehost::CommandPanel& panel, const std::string& name) {
    HWND list = panel.ListWindow();
    LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(index, LB_ERR);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(panel.Window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::string TitleOf(scenehost::CommandPanel& panel, HWND page) {
    return WindowText(panel.TitleOf(page));
}

}  // namespace

TEST_F(AppTest, ChoosingAUtilityAddsItsPageAndCloseRemovesIt) {
    scenehost::CommandPanel& panel = Main().Panel();
    ChooseInList(panel, "TestUtil");
    HWND page = app->UtilityPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(app->OpenUtilityName(), "TestUtil");
    EXPECT_EQ(GetParent(page), panel.PageArea());
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_EQ(TitleOf(panel, page), "Test Page");
    EXPECT_TRUE(IsWindowEnabled(panel.CloseButton()));

    // The page's own button reaches the plug-in's dialog procedure.
    const int before = ShowPresses();
    SendMessageA(GetDlgItem(page, kShowButton), BM_CLICK, 0, 0);
    EXPECT_EQ(ShowPresses(), before + 1);

    SendMessageA(panel.CloseButton(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(app->OpenUtilityName(), "");
    EXPECT_EQ(app->UtilityPage(), nullptr);
    EXPECT_TRUE(panel.Pages().empty());
    EXPECT_FALSE(IsWindowEnabled(panel.CloseButton()));
    EXPECT_EQ(SendMessageA(panel.ListWindow(), LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(AppTest, OpeningAnotherUtilityEndsTheFirst) {
    ASSERT_TRUE(app->OpenUtility("TestUtil"));
    HWND first = app->UtilityPage();
    ASSERT_TRUE(app->OpenUtility("TestUtil"));  // already open: the same page stays
    EXPECT_EQ(app->UtilityPage(), first);
    ASSERT_TRUE(app->OpenUtility("SecondUtil"));
    EXPECT_FALSE(IsWindow(first));
    ASSERT_EQ(Main().Panel().Pages().size(), 1u);
    EXPECT_EQ(TitleOf(Main().Panel(), app->UtilityPage()), "Second Page");
    EXPECT_FALSE(app->OpenUtility("NoSuchUtil"));
    EXPECT_EQ(app->OpenUtilityName(), "SecondUtil");
}

TEST_F(AppTest, AUtilityClosingItselfFromItsPageIsClosedAfterTheMessage) {
    ASSERT_TRUE(app->OpenUtility("TestUtil"));
    HWND page = app->UtilityPage();
    SendMessageA(GetDlgItem(page, kCloseButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindow(page));  // not destroyed under its own procedure
    Pump();
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(app->OpenUtilityName(), "");
}

TEST_F(AppTest, DraggingOnAPageScrollsThePanel) {
    scenehost::CommandPanel& panel = Main().Panel();
    SetWindowPos(app->MainWindowHandle(), nullptr, 0, 0, 800, 400, SWP_NOZORDER | SWP_NOMOVE);
    ASSERT_TRUE(app->OpenUtility("TestUtil"));
    HWND page = app->UtilityPage();
    EXPECT_EQ(panel.ScrollPosition(), 0);
    // Upwards by 80 pixels, in client coordinates of the page that moves with it.
    PostMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 200));
    Pump();
    PostMessageA(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 120));
    Pump();
    EXPECT_EQ(panel.ScrollPosition(), 80);
    RECT r;
    GetWindowRect(page, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(panel.PageArea(), &topLeft);
    EXPECT_LT(topLeft.y, 0);
    PostMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
    Pump();
    EXPECT_NE(GetCapture(), page);
    // Never past the page's end, never before its start.
    panel.ScrollTo(100000);
    const int end = panel.ScrollPosition();
    EXPECT_GT(end, 80);
    GetWindowRect(page, &r);
    RECT area;
    GetWindowRect(panel.PageArea(), &area);
    EXPECT_GE(r.bottom, area.bottom - 8);
    panel.ScrollTo(-5);
    EXPECT_EQ(panel.ScrollPosition(), 0);
}
