// The modal answerer on its own: message boxes answered OK and recorded, pop-up menus
// recorded and answered by item text (sub-menus too), refusals for greyed, unknown and
// unanswered menus, and other modal dialogs closed with their default button.
#include "DialogTemplate.h"
#include "ModalAnswerer.h"
#include "hostutil/Win32Handles.h"

#include <gtest/gtest.h>

using scenehost::automation::MenuAnswer;
using scenehost::automation::ModalAnswerer;

namespace {

// Runs real user32 modal loops on the test's own thread and checks how the answerer ends them.
// MessageBoxA, TrackPopupMenuEx and DialogBoxIndirectParamA block until something closes them, so
// the answerer is started in SetUp and a menu's answer is queued before the menu opens. Afterwards
// a test reads what was shown or went wrong through the Take calls, whose lists are empty on a
// second call. The ids are nonzero because 0 is what Track returns for a menu closed without a
// choice.
constexpr UINT kOne = 11, kTwo = 12, kThree = 13, kDeep = 21;

class ModalAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        // If the start fails, the assertion ends SetUp and the test body is skipped, so no modal
        // is opened that nobody would close.
        ASSERT_TRUE(answerer.Start());
        menu = hostutil::MakePopupMenu();
        AppendMenuA(menu.get(), MF_STRING, kOne, "&One\tCtrl+1");
        AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu.get(), MF_STRING | MF_GRAYED, kTwo, "Two");
        AppendMenuA(menu.get(), MF_STRING | MF_CHECKED, kThree, "Three");
        HMENU sub = CreatePopupMenu();  // owned by the menu once appended
        AppendMenuA(sub, MF_STRING, 22, "Shallow");
        AppendMenuA(sub, MF_STRING, kDeep, "Deep");
        AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    }
    void TearDown() override {
        // Stopped first, so the answerer is no longer at work when the menu and its owner window
        // are destroyed.
        answerer.Stop();
        menu.reset();
        DestroyWindow(owner);
    }

    // Opens the fixture's menu with at most one answer waiting and returns the chosen id, or 0 if
    // the menu was dismissed. A null answer queues nothing, which is how a test gets a menu nobody
    // has answered; "dismiss" sets the flag that asks for the menu to be closed.
    int Track(const char* answer) {
        if (answer) {
            MenuAnswer a;
            a.dismiss = std::string(answer) == "dismiss";
            a.text = answer;
            a.line = 7;
            answerer.QueueMenuAnswer(a);
        }
        // TPM_RETURNCMD makes the call return the item's id instead of posting WM_COMMAND to the
        // owner, so the result can be compared directly.
        return TrackPopupMenuEx(menu.get(), TPM_RETURNCMD, 20, 20, owner, nullptr);
    }

    HWND owner = nullptr;
    hostutil::UniqueMenu menu;
    ModalAnswerer answerer;
};

TEST_F(ModalAnswerTest, MessageBoxesAreAnsweredWithTheirDefaultAndRecorded) {
    EXPECT_EQ(MessageBoxA(owner, "Hello\nworld", "Caption", MB_OK | MB_ICONINFORMATION), IDOK);
    // A Yes/No box has no OK button; its default is the first one, hence IDYES.
    EXPECT_EQ(MessageBoxA(owner, "Sure?", "Caption", MB_YESNO), IDYES);
    // A box with this text is still answered but left out of the record, so the list below holds
    // two messages after three boxes.
    answerer.SetUnrecordedText("Test OK");
    EXPECT_EQ(MessageBoxA(nullptr, "Test OK", "Testing", MB_OK), IDOK);
    EXPECT_EQ(answerer.TakeMessages(), (std::vector<std::string>{"Hello\nworld", "Sure?"}));
    EXPECT_TRUE(answerer.TakeMessages().empty());
    EXPECT_TRUE(answerer.TakeErrors().empty());
}

TEST_F(ModalAnswerTest, MenuItemsAreChosenByTextAsShownOrAsWritten) {
    EXPECT_EQ(Track("Three"), static_cast<int>(kThree));
    // The shown form drops the ampersand and everything from the tab on, so "One" finds
    // "&One\tCtrl+1"; the next check finds the same item by its raw text.
    EXPECT_EQ(Track("One"), static_cast<int>(kOne));
    EXPECT_EQ(Track("&One\tCtrl+1"), static_cast<int>(kOne));
    // An item of a sub-menu is found by its own text alone, without naming "More".
    EXPECT_EQ(Track("Deep"), static_cast<int>(kDeep));
    EXPECT_TRUE(answerer.TakeErrors().empty());
}

// A script may hold Ctrl over a pop-up menu (a context menu's command that adds with Ctrl):
// the item is chosen all the same.
TEST_F(ModalAnswerTest, MenuItemsAreChosenWithCtrlHeld) {
    // The key is released in the destructor because the assertion below may leave the test early,
    // and SendInput changes the state of the real keyboard: Ctrl would stay down for later tests.
    struct HeldCtrl {
        HeldCtrl() { Send(0); }
        ~HeldCtrl() { Send(KEYEVENTF_KEYUP); }
        static void Send(DWORD flags) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = VK_CONTROL;
            in.ki.dwFlags = flags;
            SendInput(1, &in, sizeof in);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
    } held;
    // The high bit of the returned SHORT means the key is down, which makes the value negative.
    ASSERT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(Track("Three"), static_cast<int>(kThree));
    EXPECT_EQ(Track("Deep"), static_cast<int>(kDeep));
    EXPECT_TRUE(answerer.TakeErrors().empty());
}

TEST_F(ModalAnswerTest, ShownMenusAreRecordedItemByItem) {
    Track("Three");
    const auto menus = answerer.TakeMenus();
    ASSERT_EQ(menus.size(), 1u);
    const auto& items = menus[0];
    // The separator counts as an item and the sub-menu as one, its own items nested inside it:
    // five, not seven.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]["text"], "&One\tCtrl+1");
    EXPECT_EQ(items[0]["id"], kOne);
    EXPECT_EQ(items[0]["grayed"], false);
    EXPECT_TRUE(items[0]["items"].is_null());
    EXPECT_EQ(items[1]["separator"], true);
    EXPECT_EQ(items[1]["text"], "");
    EXPECT_EQ(items[2]["grayed"], true);
    EXPECT_EQ(items[3]["checked"], true);
    EXPECT_EQ(items[4]["text"], "More");
    // A sub-menu has no command id and is recorded with -1.
    EXPECT_EQ(items[4]["id"], -1);
    ASSERT_EQ(items[4]["items"].size(), 2u);
    EXPECT_EQ(items[4]["items"][1]["text"], "Deep");
    EXPECT_EQ(items[4]["items"][1]["id"], kDeep);
    EXPECT_TRUE(answerer.TakeMenus().empty());
}

TEST_F(ModalAnswerTest, MenusThatCannotBeAnsweredAreDismissedAsErrors) {
    struct Case {
        const char* answer;
        const char* error;  // empty: no error
    };
    // The item lists in the messages use the shown texts, leave out the separator and keep the
    // greyed "Two". A dismissal that was asked for is no error.
    const Case cases[] = {
        {nullptr, "no answer queued (items: 'One', 'Two', 'Three', 'More'); dismissed"},
        {"Two", "'Two' is greyed"},
        {"Four", "no item 'Four' (items: 'One', 'Two', 'Three', 'More')"},
        {"dismiss", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Track(c.answer), 0) << (c.answer ? c.answer : "(none)");
        const auto errors = answerer.TakeErrors();
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
    // Nothing takes the menus inside the loop, so one record per case has piled up, dismissed
    // menus included.
    EXPECT_EQ(answerer.TakeMenus().size(), 4u);
}

TEST_F(ModalAnswerTest, OtherModalDialogsCloseWithTheirDefaultButton) {
    automationtest::DialogTemplate about("About Something", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 60);
    about.AddStatic("Credits", 5, 5, 100, 10);
    // The cancel button is added first and is not the default, so a result of IDOK shows that the
    // choice went by the default style and not by position or by cancelling.
    about.AddButton("Later", IDCANCEL, BS_PUSHBUTTON, 10, 40, 40, 14);
    about.AddButton("OK", IDOK, BS_DEFPUSHBUTTON, 60, 40, 40, 14);
    const INT_PTR result = DialogBoxIndirectParamA(
        GetModuleHandleA(nullptr), about.Get(), owner,
        [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
            if (m == WM_COMMAND)
                EndDialog(d, LOWORD(w));
            return m == WM_INITDIALOG;
        },
        0);
    EXPECT_EQ(result, IDOK);
    // For a dialog that is not a message box the caption is recorded, not the static text
    // "Credits".
    EXPECT_EQ(answerer.TakeMessages(), (std::vector<std::string>{"About Something"}));
}

TEST_F(ModalAnswerTest, UnusedAnswersAreHandedBackWithTheirLines) {
    MenuAnswer a;
    a.text = "Hide";
    a.line = 4;
    answerer.QueueMenuAnswer(a);
    const auto unused = answerer.TakeUnusedAnswers();
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0].first, 4);
    EXPECT_NE(unused[0].second.find("'Hide'"), std::string::npos);
    EXPECT_TRUE(answerer.TakeUnusedAnswers().empty());
}

}  // namespace
