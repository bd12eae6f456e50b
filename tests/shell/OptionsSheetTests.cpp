// The options sheet as the user meets it: opened with "&Options...", its pages' starting
// states, buttons clicked, and OK, Apply and Cancel; the client's options read back from
// the view's JSON once the sheet has closed.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include <prsht.h>


namespace shelltest {
namespace {

class OptionsSheetTest : public ShellTest {
protected:
    // Opens the sheet through the menu command and runs steps in it; true when it opened.
    static bool WithSheet(DialogSteps steps) {
        return InNextDialog(std::move(steps), [] { Command(IDM_OPTIONS); });
    }

    static HWND Page(HWND sheet, int index) {
        SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
    static void Click(HWND page, int id) { SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0); }
    static void Press(HWND sheet, int button) { SendMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }

    static std::vector<int> Options() {
        nlohmann::json view = View();
        return {view["createArrange"].get<int>(), view["deleteArrange"].get<int>(), view["linkArrange"].get<int>(),
                view["groupArrange"].get<int>(), view["alwaysMoveChildren"].get<bool>() ? 1 : 0};
    }
};

TEST_F(OptionsSheetTest, OpensWithTheDefaultsAndCancelWritesNothing) {
    Show();
    std::vector<bool> seen;
    bool groupRowEnabled = true;
    std::string caption;
    ASSERT_TRUE(WithSheet([&](HWND sheet) {
        caption = testkit::WindowText(sheet);
        HWND arrange = Page(sheet, 0);
        for (int id : {IDC_CREATE_ARRANGE_OFF + 1, IDC_DELETE_ARRANGE_OFF, IDC_LINK_ARRANGE_OFF + 2,
                       IDC_GROUP_ARRANGE_OFF + 2})
            seen.push_back(Checked(arrange, id));
        groupRowEnabled = IsWindowEnabled(GetDlgItem(arrange, IDC_GROUP_ARRANGE_OFF + 2)) != 0;
        Click(arrange, IDC_LINK_ARRANGE_OFF + 3);  // Tree, then Cancel
        seen.push_back(Checked(Page(sheet, 1), IDC_ALWAYS_MOVE_CHILDREN));
        Press(sheet, PSBTN_CANCEL);
    }));
    EXPECT_EQ(caption.find("QuilloView Options"), 0u) << caption;
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(groupRowEnabled);
    EXPECT_EQ(Options(), (std::vector<int>{1, 0, 2, 2, 0}));
}

TEST_F(OptionsSheetTest, ApplyWritesAtOnceOkWritesAndCloses) {
    Show();
    ASSERT_TRUE(WithSheet([&](HWND sheet) {
        HWND arrange = Page(sheet, 0);
        Click(arrange, IDC_LINK_ARRANGE_OFF + 3);
        Press(sheet, PSBTN_APPLYNOW);
        Click(arrange, IDC_CREATE_ARRANGE_OFF + 4);
        Press(sheet, PSBTN_CANCEL);  // after Apply: the later change is dropped
    }));
    EXPECT_EQ(Options(), (std::vector<int>{1, 0, 3, 2, 0}));

    std::vector<bool> reopened;
    ASSERT_TRUE(WithSheet([&](HWND sheet) {
        HWND arrange = Page(sheet, 0);
        reopened = {Checked(arrange, IDC_LINK_ARRANGE_OFF + 3), Checked(arrange, IDC_CREATE_ARRANGE_OFF + 1)};
        Click(arrange, IDC_DELETE_ARRANGE_OFF + 4);
        Click(arrange, IDC_CREATE_ARRANGE_OFF);
        Press(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(reopened, (std::vector<bool>{true, true})) << "the sheet shows the values last applied";
    EXPECT_EQ(Options(), (std::vector<int>{0, 4, 3, 2, 0}));
}

TEST_F(OptionsSheetTest, EachCreatedPageWritesItsOwnPart) {
    Show();
    ASSERT_TRUE(WithSheet([&](HWND sheet) {
        Click(Page(sheet, 1), IDC_ALWAYS_MOVE_CHILDREN);
        Press(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(Options(), (std::vector<int>{1, 0, 2, 2, 1}));
    // The navigation page never opened: its copy of the flag is not written back.
    ASSERT_TRUE(WithSheet([&](HWND sheet) {
        Click(Page(sheet, 0), IDC_LINK_ARRANGE_OFF);
        Press(sheet, PSBTN_OK);
    }));
    EXPECT_EQ(Options(), (std::vector<int>{1, 0, 0, 2, 1}));
}

}  // namespace
}  // namespace shelltest
