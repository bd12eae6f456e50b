// The custom toolbar driven with mouse messages in a real dialog: clicks, right clicks,
// pressed and disabled states, control items, tool tips, layout and bad calls.
#include "ToolbarFixture.h"
#include <string>

namespace {

// A test adds items, sends the mouse to the rectangles the automation reports, and then reads what
// the dialog recorded. Those records build up during a test, so a test that repeats a step for
// several items clears them in between. State is set and read through the plug-in's button
// interface, and in places compared with the automation's view of the same item. The last test
// passes bad arguments throughout and then destroys the dialog while it still holds interfaces.
constexpr int kPush = 40004, kCheck = 40003, kCombo = 40376;

TEST_F(ToolbarFixture, ClickSendsCommandToParentAfterCheckButtonToggles) {
    AddButton(TOOL_PUSH_BUTTON, kPush);
    AddButton(TOOL_CHECK_BUTTON, kCheck);

    LeftClick(kPush);
    LeftClick(kCheck);
    LeftClick(kCheck);

    // This has to be an ASSERT, because the lines below index the three commands.
    ASSERT_EQ(commands.size(), 3u);
    const LPARAM from = reinterpret_cast<LPARAM>(toolbarWindow);
    EXPECT_EQ(commands[0].id, kPush);
    // The flag was taken as the command arrived, so it shows the order of toggling and sending and
    // not just the final state.
    EXPECT_FALSE(commands[0].pressed) << "a push button springs back";
    EXPECT_EQ(commands[1].id, kCheck);
    EXPECT_TRUE(commands[1].pressed) << "the check button is toggled before its command";
    EXPECT_FALSE(commands[2].pressed);
    for (const auto& command : commands) {
        EXPECT_EQ(command.code, 0);
        // The sender is the toolbar for every button, since buttons have no window of their own;
        // the id tells them apart.
        EXPECT_EQ(command.from, from);
    }
}

TEST_F(ToolbarFixture, ReleaseAwayFromTheButtonCancelsTheClick) {
    AddButton(TOOL_CHECK_BUTTON, kCheck);
    RECT rect = Item(kCheck).rect;
    Press(toolbarWindow, WM_LBUTTONDOWN, Centre(rect));
    // The capture is what lets the toolbar hear of a release outside its window, so it must be
    // held from the press and given up at the release.
    EXPECT_EQ(GetCapture(), toolbarWindow);
    // 40 pixels past the right and bottom edges is outside the button in both directions.
    Press(toolbarWindow, WM_MOUSEMOVE, {rect.right + 40, rect.bottom + 40});
    Press(toolbarWindow, WM_LBUTTONUP, {rect.right + 40, rect.bottom + 40});

    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(IsPressed(kCheck));
    EXPECT_NE(GetCapture(), toolbarWindow);
}

TEST_F(ToolbarFixture, RightClickIsReportedOnlyWhenAskedForAndEnabled) {
    struct Case {
        // A report needs both the request and an enabled button, so each of the last two cases
        // lacks one of them.
        bool notify, enabled, reported;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    int id = 40402;
    for (const Case& c : cases) {
        AddButton(TOOL_CHECK_BUTTON, id);
        WithButton(id, [&](ICustButton& b) {
            b.SetRightClickNotify(c.notify);
            b.Enable(c.enabled);
        });
        // Commands of the button before would otherwise count towards this one's expected size of
        // 1.
        commands.clear();
        RightClick(id);
        if (c.reported) {
            ASSERT_EQ(commands.size(), 1u) << id;
            EXPECT_EQ(commands[0].id, id);
            EXPECT_EQ(commands[0].code, BN_RIGHTCLICK);
            // The number is checked besides the name, so a changed constant in the header shows up
            // here.
            EXPECT_EQ(commands[0].code, 8183);
            EXPECT_EQ(commands[0].from, reinterpret_cast<LPARAM>(toolbarWindow));
        } else {
            EXPECT_TRUE(commands.empty()) << id;
        }
        EXPECT_FALSE(IsPressed(id)) << "a right click does not toggle";
        ++id;
    }
}

TEST_F(ToolbarFixture, SetPressedIsWhatIsPressedReports) {
    AddButton(TOOL_CHECK_BUTTON, kCheck);
    AddButton(TOOL_PUSH_BUTTON, kPush);
    // A push button can hold the pressed state too when it is set by code; only a click leaves it
    // unchanged.
    for (int id : {kCheck, kPush}) {
        EXPECT_FALSE(IsPressed(id));
        WithButton(id, [](ICustButton& b) { b.SetPressed(1); });
        EXPECT_TRUE(IsPressed(id));
        // The automation must report the same state as the button interface.
        EXPECT_TRUE(Item(id).pressed);
        WithButton(id, [](ICustButton& b) { b.SetPressed(0); });
        EXPECT_FALSE(IsPressed(id));
    }
    WithButton(kPush, [](ICustButton& b) { b.SetPressed(1); });
    LeftClick(kPush);
    EXPECT_TRUE(IsPressed(kPush)) << "a click leaves a push button as the view set it";
}

TEST_F(ToolbarFixture, DisabledButtonIgnoresClicksUntilEnabled) {
    AddButton(TOOL_CHECK_BUTTON, kCheck);
    WithButton(kCheck, [](ICustButton& b) { b.Enable(0); });
    WithButton(kCheck, [](ICustButton& b) { EXPECT_EQ(b.IsEnabled(), 0); });
    LeftClick(kCheck);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(IsPressed(kCheck));
    // A disabled button must not take the mouse either, or the toolbar would go on receiving input
    // meant for other windows.
    EXPECT_NE(GetCapture(), toolbarWindow);

    WithButton(kCheck, [](ICustButton& b) { b.Enable(1); });
    LeftClick(kCheck);
    // Exactly one command: the click made while the button was disabled is not kept and sent
    // later.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(IsPressed(kCheck));
}

TEST_F(ToolbarFixture, ComboboxItemIsAChildWhoseNotificationsReachTheParent) {
    AddButton(TOOL_PUSH_BUTTON, kPush);
    AddSeparator();
    toolbar->AddTool(ToolControlItem("combobox", 120, 200, kCombo, 0x50200003, 4), -1);

    HWND combo = toolbar->GetItemWindow(kCombo);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetParent(combo), toolbarWindow);
    EXPECT_EQ(GetDlgCtrlID(combo), kCombo);
    // The low two bits of a combobox style hold its type: 0x50200003 & 3 is 3, which is
    // CBS_DROPDOWNLIST.
    EXPECT_EQ(GetWindowLongPtrA(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(testkit::ClassOf(combo), "ComboBox");
    EXPECT_EQ(toolbar->GetICustButton(kCombo), nullptr) << "a control item is no button";
    EXPECT_EQ(toolbar->GetItemWindow(kPush), nullptr) << "a button has no window";

    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Set A"));
    // Opening and closing the list makes the combobox notify its parent, which is the toolbar; the
    // toolbar has to pass both codes on to the dialog.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // It searches the whole record, since other commands may lie between the two wanted. The
    // sender must be the combobox and not the toolbar.
    auto received = [&](int code) {
        for (const auto& c : commands)
            if (c.id == kCombo && c.code == code && c.from == reinterpret_cast<LPARAM>(combo)) return true;
        return false;
    };
    EXPECT_TRUE(received(CBN_DROPDOWN));
    EXPECT_TRUE(received(CBN_CLOSEUP));
}

TEST_F(ToolbarFixture, ItemsAreLaidOutLeftToRightInOrderAndCanBeInserted) {
    AddButton(TOOL_CHECK_BUTTON, 1);
    AddSeparator();
    toolbar->AddTool(ToolControlItem("combobox", 120, 200, 3, 0x50200003, 4), -1);
    AddButton(TOOL_PUSH_BUTTON, 4);
    // Position 0 puts the item in front of all others, while -1 in the calls above appends.
    toolbar->AddTool(ToolButtonItem(TOOL_PUSH_BUTTON, 0, 0, 0, 0, 16, 15, 22, 22, 5), 0);

    // Added as 1, separator, 3, 4 and then 5 at the front, the order becomes 5, 1, 0, 3, 4; the
    // separator reports id 0.
    const int expectedIds[] = {5, 1, 0, 3, 4};
    const int expectedWidths[] = {22, 22, 6, 120, 22};
    ASSERT_EQ(toolbar->ItemCount(), 5);
    ASSERT_EQ(hostcore::ToolbarItemCount(toolbarWindow), 5);
    int right = 0;
    for (int i = 0; i < 5; ++i) {
        hostcore::ToolbarItemInfo info;
        ASSERT_TRUE(hostcore::GetToolbarItem(toolbarWindow, i, &info));
        EXPECT_EQ(info.id, expectedIds[i]) << i;
        EXPECT_EQ(info.rect.right - info.rect.left, expectedWidths[i]) << i;
        if (i > 0) {
            // Each item starts exactly where the one before ends, so the rectangles leave no gap
            // and do not overlap.
            EXPECT_EQ(info.rect.left, right) << i;
        }
        right = info.rect.right;
    }
    EXPECT_EQ(Item(1).rect.bottom - Item(1).rect.top, 22);
    EXPECT_EQ(Item(4).kind, TOOL_PUSH_BUTTON);
    // Item 5 moved the others to the right, so this click fails if hit testing still uses the
    // places from before the insertion.
    LeftClick(5);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 5) << "the inserted button is hit where it is drawn";
}

// The tool tip window of the toolbar: a popup owned by the toolbar's dialog.
HWND FindToolTip(HWND owner) {
    struct Search {
        HWND owner, found;
    } search{owner, nullptr};
    // The callback is a plain function pointer, so the lambda cannot capture anything and gets the
    // search through lParam.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        // The owner is compared as well, so a tool tip that belongs to another window of this
        // thread is passed over.
        if (lstrcmpiA(testkit::ClassOf(window).c_str(), TOOLTIPS_CLASSA) == 0 && GetWindow(window, GW_OWNER) == s->owner)
            s->found = window;
        // Returning FALSE ends the enumeration at the first match.
        return s->found == nullptr;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Tool tips come from the parent: the toolbar relays the tool tip's TTN_NEEDTEXTA with
// the command id, for buttons and control items alike, and the parent's text is shown.
TEST_F(ToolbarFixture, ToolTipTextIsAskedOfTheParentByCommandId) {
    AddButton(TOOL_PUSH_BUTTON, kPush);
    AddButton(TOOL_CHECK_BUTTON, kCheck);
    toolbar->AddTool(ToolControlItem("combobox", 120, 200, kCombo, 0x50200003, 4), -1);
    HWND toolTip = FindToolTip(dialog);
    ASSERT_NE(toolTip, nullptr);

    struct Target {
        HWND window;
        int id;
    } targets[] = {{toolbarWindow, kCheck}, {toolbar->GetItemWindow(kCombo), kCombo}};
    for (const Target& target : targets) {
        RECT area{};
        // Points are relative to the window that gets the message: the button's rectangle lies in
        // the toolbar, the combobox uses its own client area.
        if (target.window == toolbarWindow) area = Item(target.id).rect;
        else GetClientRect(target.window, &area);
        // The request made for the first target must not satisfy the wait for the second.
        notifications.clear();
        Press(target.window, WM_MOUSEMOVE, Centre(area));
        auto asked = [&] {
            for (const auto& n : notifications)
                if (n.code == static_cast<int>(TTN_NEEDTEXTA)) return true;
            return false;
        };
        PumpUntil(asked, "TTN_NEEDTEXTA");
        // PumpUntil returns nothing, so the condition is tested again here to end the test when
        // the wait has failed.
        ASSERT_TRUE(asked()) << target.id;
        for (const auto& n : notifications) {
            if (n.code == static_cast<int>(TTN_NEEDTEXTA)) {
                EXPECT_EQ(n.idFrom, static_cast<UINT_PTR>(target.id));
            }
        }
        std::string expected = "Tip " + std::to_string(target.id);
        // The text is waited for separately, as the tool tip takes it over after the request; for
        // the check button it reads "Tip 40003".
        PumpUntil([&] { return testkit::WindowText(toolTip) == expected; }, "the parent's text in the tool tip");
        EXPECT_EQ(testkit::WindowText(toolTip), expected);
    }
}

TEST_F(ToolbarFixture, BadCallsAreHarmless) {
    ReleaseICustToolbar(nullptr);
    ReleaseICustButton(nullptr);
    EXPECT_EQ(GetICustToolbar(nullptr), nullptr);
    EXPECT_EQ(GetICustToolbar(dialog), nullptr) << "not a toolbar window";

    AddSeparator();
    AddButton(TOOL_PUSH_BUTTON, kPush, {-5, 9999, -1, 400});
    // A control whose window cannot be created still takes a place among the items, but
    // GetItemWindow gives null for it.
    toolbar->AddTool(ToolControlItem("NoSuchClass", 50, 20, 77, WS_VISIBLE, 0), -1);
    // Positions past the end or below -1, like 99 here and -7 below, still add the item.
    toolbar->AddTool(ToolControlItem(nullptr, 50, 20, 78, WS_VISIBLE, 0), 99);
    ToolItem odd = ToolSeparatorItem(-10);
    odd.kind = static_cast<ToolItemKind>(42);
    toolbar->AddTool(odd, -7);
    // The separator, the button, the two controls without windows and the item of unknown kind
    // make five.
    EXPECT_EQ(toolbar->ItemCount(), 5);
    EXPECT_EQ(toolbar->GetItemWindow(77), nullptr);
    EXPECT_EQ(toolbar->GetItemWindow(78), nullptr);
    EXPECT_EQ(toolbar->GetItemWindow(12345), nullptr);
    EXPECT_EQ(toolbar->GetICustButton(12345), nullptr);
    EXPECT_EQ(toolbar->GetICustButton(0), nullptr) << "separators are no buttons";
    toolbar->SetImage(nullptr);
    // Paints at once, with image indices out of range and no image list.
    UpdateWindow(toolbarWindow);
    LeftClick(kPush);
    EXPECT_EQ(commands.size(), 1u);

    WithButton(kPush, [](ICustButton& b) {
        // No faces, and then a count of 3 without an array: neither makes a fly-off, so choosing
        // face 7 leaves the current face at 0.
        b.SetFlyOff(0, nullptr, 10, 0, FLY_DOWN, 1);
        b.SetFlyOff(3, nullptr, 10, 0, FLY_DOWN, 1);
        b.SetCurFlyOff(7, 1);
        EXPECT_EQ(b.GetCurFlyOff(), 0);
    });
    EXPECT_EQ(commands.size(), 1u) << "no command for a face that does not exist";
    EXPECT_EQ(hostcore::OpenToolbarFlyOff(toolbarWindow, kPush), nullptr) << "no fly-off";
    EXPECT_EQ(hostcore::OpenToolbarFlyOff(toolbarWindow, 12345), nullptr);
    RECT face{};
    EXPECT_FALSE(hostcore::GetToolbarFlyOffFace(toolbarWindow, 0, &face));
    hostcore::ToolbarItemInfo info;
    // With five items the valid indices are 0 to 4, so 5 and -1 lie just outside either end.
    EXPECT_FALSE(hostcore::GetToolbarItem(toolbarWindow, 5, &info));
    EXPECT_FALSE(hostcore::GetToolbarItem(toolbarWindow, -1, &info));
    EXPECT_FALSE(hostcore::GetToolbarItem(toolbarWindow, 0, nullptr));
    EXPECT_EQ(hostcore::ToolbarItemCount(nullptr), 0);
    EXPECT_EQ(hostcore::ToolbarFlyOffWindow(dialog), nullptr);

    // Interfaces kept past the window's end answer harmlessly.
    ICustButton* button = toolbar->GetICustButton(kPush);
    ASSERT_NE(button, nullptr);
    DestroyWindow(dialog);
    // The fixture's handle is cleared because the window it named is gone.
    dialog = nullptr;
    // The button interface outlives its window: it reads as released, and setting it does nothing
    // that can be seen.
    EXPECT_EQ(button->IsPressed(), 0);
    button->SetPressed(1);
    EXPECT_EQ(toolbar->ItemCount(), 0);
    EXPECT_EQ(toolbar->GetICustButton(kPush), nullptr);
    EXPECT_EQ(toolbar->GetWindow(), nullptr);
    // Adding to a toolbar without a window has no result to check; the call only has to return.
    toolbar->AddTool(ToolSeparatorItem(6), -1);
    // An interface must still be released after its window has been destroyed.
    ReleaseICustButton(button);
}

}  // namespace
