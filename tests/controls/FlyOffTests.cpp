// Fly-off buttons: press and hold opens the faces beside the button, releasing over a
// face makes it current and clicks; a quick click uses the current face.
#include "ToolbarFixture.h"

namespace {

// Drives buttons with two faces through real mouse messages and checks the popup window, the
// current face and the commands the dialog recorded. A press is held until the popup opens; from
// then on messages go to the popup, in its own client coordinates, and the release decides between
// choosing and cancelling. Tests that are not about the hold open the popup through the automation
// call instead, which needs no waiting. Popup finds the open window anew each time and gives null
// once it has closed.
constexpr int kZoom = 40031, kSync = 40372;
const ToolImages kFaces[2] = {{4, 4, 5, 5}, {6, 6, 7, 7}};

class FlyOffFixture : public ToolbarFixture {
protected:
    void AddFlyOff(ToolItemKind kind, int id) {
        AddButton(kind, id, kFaces[0]);
        // The count must match kFaces. The downward direction is what the position checks of the
        // first test rest on.
        WithButton(id, [](ICustButton& b) { b.SetFlyOff(2, kFaces, 10, 0, FLY_DOWN, 1); });
    }
    HWND Popup() const { return hostcore::ToolbarFlyOffWindow(toolbarWindow); }
    POINT FaceCentre(int face) const {
        RECT rect{};
        // An EXPECT, since an ASSERT returns without a value and cannot be used in a function that
        // returns one. On failure the centre of an empty rectangle comes back.
        EXPECT_TRUE(hostcore::GetToolbarFlyOffFace(toolbarWindow, face, &rect)) << face;
        return Centre(rect);
    }
    void HoldUntilOpen(int id) {
        // No release is sent, and the popup does not open within this call: messages have to be
        // pumped while the button is held.
        Press(toolbarWindow, WM_LBUTTONDOWN, Centre(Item(id).rect));
        PumpUntil([&] { return Popup() != nullptr; }, "the fly-off popup");
    }
    int CurrentFace(int id) {
        // Stays -1, which is no valid face, if the button is not found.
        int face = -1;
        WithButton(id, [&](ICustButton& b) { face = b.GetCurFlyOff(); });
        return face;
    }
};

TEST_F(FlyOffFixture, HoldOpensFacesBesideTheButtonAndReleaseOverOneChoosesIt) {
    AddButton(TOOL_PUSH_BUTTON, 1);
    AddFlyOff(TOOL_PUSH_BUTTON, kZoom);
    HoldUntilOpen(kZoom);
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(commands.empty()) << "opening is no click";
    // The popup must hold the capture to receive the release wherever the pointer is.
    EXPECT_EQ(GetCapture(), popup);

    RECT button = Item(kZoom).rect, popupRect{};
    // Treats the rectangle as two points and moves both to screen coordinates, the ones
    // GetWindowRect uses.
    MapWindowPoints(toolbarWindow, nullptr, reinterpret_cast<POINT*>(&button), 2);
    GetWindowRect(popup, &popupRect);
    EXPECT_EQ(popupRect.top, button.bottom) << "below the button";
    EXPECT_EQ(popupRect.left, button.left);
    RECT second{};
    ASSERT_TRUE(hostcore::GetToolbarFlyOffFace(toolbarWindow, 1, &second));
    // 22 is the button height given in AddButton, so a face is as tall as its button.
    EXPECT_EQ(second.bottom - second.top, 22);
    // Two faces have the indices 0 and 1, so 2 must be refused.
    EXPECT_FALSE(hostcore::GetToolbarFlyOffFace(toolbarWindow, 2, &second));

    Press(popup, WM_MOUSEMOVE, FaceCentre(1));
    Press(popup, WM_LBUTTONUP, FaceCentre(1));

    EXPECT_EQ(Popup(), nullptr);
    // The handle was kept from before the release to show that the popup is destroyed and not
    // merely hidden.
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(CurrentFace(kZoom), 1);
    EXPECT_EQ(Item(kZoom).currentFlyOff, 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, kZoom);
    EXPECT_EQ(commands[0].code, 0);
    EXPECT_FALSE(IsPressed(kZoom));
}

TEST_F(FlyOffFixture, QuickClickUsesTheCurrentFace) {
    AddFlyOff(TOOL_PUSH_BUTTON, kZoom);
    WithButton(kZoom, [](ICustButton& b) { b.SetCurFlyOff(1, 0); });
    EXPECT_TRUE(commands.empty()) << "no notification asked for";
    LeftClick(kZoom);
    EXPECT_EQ(Popup(), nullptr);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, kZoom);
    EXPECT_EQ(CurrentFace(kZoom), 1);
}

TEST_F(FlyOffFixture, ChoosingAFaceOfACheckButtonLeavesItPressed) {
    AddFlyOff(TOOL_CHECK_BUTTON, kSync);
    for (int round = 0; round < 2; ++round) {
        HoldUntilOpen(kSync);
        ASSERT_NE(Popup(), nullptr);
        // Picks face 1 in the first round and face 0 in the second. The button must be pressed
        // after both, so choosing a face sets the check state; a toggle would release it in the
        // second round.
        int face = 1 - round;
        Press(Popup(), WM_LBUTTONUP, FaceCentre(face));
        EXPECT_EQ(CurrentFace(kSync), face);
        EXPECT_TRUE(IsPressed(kSync)) << round;
        ASSERT_EQ(commands.size(), static_cast<size_t>(round + 1));
        EXPECT_TRUE(commands.back().pressed);
    }
}

TEST_F(FlyOffFixture, ReleaseOrPressAwayFromTheFacesCancels) {
    AddFlyOff(TOOL_CHECK_BUTTON, kSync);
    HoldUntilOpen(kSync);
    ASSERT_NE(Popup(), nullptr);
    // Negative client coordinates lie above and left of the popup, outside its faces.
    Press(Popup(), WM_LBUTTONUP, {-30, -30});
    EXPECT_EQ(Popup(), nullptr);

    ASSERT_NE(hostcore::OpenToolbarFlyOff(toolbarWindow, kSync), nullptr);
    Press(Popup(), WM_LBUTTONDOWN, {500, 500});
    EXPECT_EQ(Popup(), nullptr);

    ASSERT_NE(hostcore::OpenToolbarFlyOff(toolbarWindow, kSync), nullptr);
    // Giving the capture to another window takes it from the popup, without any mouse message.
    SetCapture(dialog);
    EXPECT_EQ(Popup(), nullptr) << "a lost capture closes the popup";
    ReleaseCapture();

    // Checked once for all three ways of cancelling: none may send a command, change the face or
    // press the button.
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(CurrentFace(kSync), 0);
    EXPECT_FALSE(IsPressed(kSync));
}

TEST_F(FlyOffFixture, AutomationOpensTheFacesAndPressesOneWithTheMouse) {
    AddFlyOff(TOOL_PUSH_BUTTON, kZoom);
    hostcore::ToolbarItemInfo info = Item(kZoom);
    EXPECT_EQ(info.flyOffCount, 2);
    EXPECT_EQ(info.currentFlyOff, 0);

    HWND popup = hostcore::OpenToolbarFlyOff(toolbarWindow, kZoom);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, Popup());
    // Unlike a press away from the faces, this one does not close the popup; the release that
    // follows makes the choice.
    Press(popup, WM_LBUTTONDOWN, FaceCentre(1));
    Press(popup, WM_LBUTTONUP, FaceCentre(1));
    EXPECT_EQ(Item(kZoom).currentFlyOff, 1);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, kZoom);

    WithButton(kZoom, [](ICustButton& b) { b.Enable(0); });
    EXPECT_EQ(hostcore::OpenToolbarFlyOff(toolbarWindow, kZoom), nullptr) << "disabled";
    // Uses the rectangle read before the button was disabled. The message goes straight to the
    // toolbar, so it is the toolbar that has to ignore it.
    Press(toolbarWindow, WM_LBUTTONDOWN, Centre(info.rect));
    EXPECT_EQ(GetCapture(), nullptr) << "a disabled button is not held";
}

}  // namespace
