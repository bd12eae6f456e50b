// The toolbar as the user meets it: its items and starting states, tool buttons clicked
// with the mouse, the window/crossing toggle, tool tips asked of the toolbar dialog, and
// the zoom extents fly-off.
#include "ShellFixture.h"

#include "hostcore/ToolbarAutomation.h"

#include <algorithm>

namespace shelltest {
namespace {

const std::vector<int> FILTERS = {40402, 40403, 40404, 40405, 40406, 40407};

std::vector<int> WithFilters(std::vector<int> ids) {
    ids.insert(ids.end(), FILTERS.begin(), FILTERS.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(ShellTest, ToolbarIsFilledInOrderWithTheStartingStates) {
    Show();
    const std::vector<int> items = {40003, 40004, 0,     40006, 0,     40005, 0,     40002, 40024,
                                    0,     40031, 0,     40033,     0,     40372, 0,     40376, 0,
                                    40402, 40403, 40404, 40405,     40406, 40407};
    EXPECT_EQ(ToolbarIds(), items);
    // Select after Show; the six filters match filterMask 0xFFFF; window/crossing and
    // synchronisation released, matching crossingSelect on and autoSync off.
    EXPECT_EQ(PressedButtons(), WithFilters({40006}));
    nlohmann::json view = View();
    EXPECT_EQ(view["toolMode"], 1);
    EXPECT_TRUE(view["crossingSelect"].get<bool>());
    EXPECT_FALSE(view["autoSync"].get<bool>());
    EXPECT_EQ(view["filterMask"], 0xFFFF);

    for (int id : {40031, 40372}) {
        for (int i = 0; i < hostcore::ToolbarItemCount(Toolbar()); ++i) {
            hostcore::ToolbarItemInfo info;
            hostcore::GetToolbarItem(Toolbar(), i, &info);
            if (info.id == id) {
                EXPECT_EQ(info.flyOffCount, 2) << id;
            }
        }
    }
    ICustToolbar* toolbar = GetICustToolbar(Toolbar());
    ASSERT_NE(toolbar, nullptr);
    HWND box = toolbar->GetItemWindow(40376);
    ReleaseICustToolbar(toolbar);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ShellTest, ToolButtonsKeepExactlyTheCurrentToolPressed) {
    Show();
    const struct {
        int click;
        int toolMode;
        int lastEditTool;
        bool navigation;
    } steps[] = {
        {40002, 2, 1, true},   // Pan
        {40006, 1, 1, false},  // Select
        {40006, 1, 1, false},  // Select again: stays pressed
        {40005, 4, 1, false},  // Move
        {40024, 3, 4, true},   // Zoom
        {40003, 5, 4, false},  // Link: Zoom is no edit tool to return to
        {40006, 1, 5, false},
    };
    for (const auto& s : steps) {
        ClickButton(s.click);
        EXPECT_EQ(PressedButtons(), WithFilters({s.click})) << "after " << s.click;
        nlohmann::json view = View();
        EXPECT_EQ(view["toolMode"], s.toolMode) << "after " << s.click;
        EXPECT_EQ(view["lastEditTool"], s.lastEditTool) << "after " << s.click;
        EXPECT_EQ(view["navigationTool"].get<bool>(), s.navigation) << "after " << s.click;
    }
}

TEST_F(ShellTest, ToolTipsNameTheButtons) {
    Show();
    const struct {
        int id;
        const char* text;
    } tips[] = {
        {40001, "Test Button"},
        {40002, "Pan View"},
        {40003, "Select and Link"},
        {40004, "Unlink Selected"},
        {40005, "Select and Move (Ctrl: Move Hierarcy)"},
        {40006, "Select"},
        {40024, "Zoom View"},
        {40025, "Update (Synchronize) the View"},
        {40031, "Zoom Extends"},
        {40033, "Crossing Selection"},
        {40372, "Do Not Syncronize Max and QV selections"},
        {40376, "Named Selections"},
        {40402, "Show Geometry"},
        {40403, "Show Shapes"},
        {40404, "Show Lights"},
        {40405, "Show Cameras"},
        {40406, "Show Helper Objects"},
        {40407, "Show Space Warps"},
        {40028, "<no text>"},
        {40375, "<no text>"},
    };
    for (const auto& t : tips) EXPECT_EQ(ToolTip(t.id), t.text) << t.id;
}

TEST_F(ShellTest, WindowCrossingButtonSetsTheRegionMode) {
    Show();
    ClickButton(40033);
    EXPECT_EQ(PressedButtons(), WithFilters({40006, 40033}));
    EXPECT_FALSE(View()["crossingSelect"].get<bool>());
    EXPECT_EQ(ToolTip(40033), "Window Selection");
    ClickButton(40033);
    EXPECT_EQ(PressedButtons(), WithFilters({40006}));
    EXPECT_TRUE(View()["crossingSelect"].get<bool>());
    EXPECT_EQ(ToolTip(40033), "Crossing Selection");
}

TEST_F(ShellTest, ToolbarDestroyedByTheSystemComesBackShowingTheClientsState) {
    Show();
    ClickButton(40002);
    ClickButton(40033);
    HWND oldDialog = ToolbarDialog();
    DestroyWindow(oldDialog);
    EXPECT_EQ(ToolbarDialog(), nullptr);
    Show();
    ASSERT_NE(ToolbarDialog(), nullptr);
    EXPECT_NE(ToolbarDialog(), oldDialog);
    EXPECT_EQ(ToolbarIds().size(), 24u);
    EXPECT_EQ(PressedButtons(), WithFilters({40002, 40033}));
    nlohmann::json view = View();
    EXPECT_EQ(view["toolMode"], 2);
    EXPECT_FALSE(view["crossingSelect"].get<bool>());
    ClickButton(40006);
    EXPECT_EQ(PressedButtons(), WithFilters({40006, 40033}));
}

// Fitting again from another scale lands within a few pixels of the first fit.
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 3.0f) << i;
}

// Picks a fly-off face the way the user does: hold the button, click the face.
void ChooseFace(HWND toolbar, int id, int face) {
    HWND popup = hostcore::OpenToolbarFlyOff(toolbar, id);
    ASSERT_NE(popup, nullptr);
    RECT cell;
    ASSERT_TRUE(hostcore::GetToolbarFlyOffFace(toolbar, face, &cell));
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(popup, WM_LBUTTONUP, 0, at);
}

TEST_F(ShellTest, ZoomExtentsFitsTheDiagramWithEitherFace) {
    Show();
    ClickButton(40031);
    std::vector<float> fitted = Boxes(View());
    POINT p = {10, 10};
    ClientToScreen(ClientWindow(), &p);
    SendMessageA(ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(p.x, p.y));
    ASSERT_NE(Boxes(View()), fitted);
    ClickButton(40031);
    ExpectNear(Boxes(View()), fitted);

    // The second face fits the selected boxes, all of them while none is selected.
    SendMessageA(ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(p.x, p.y));
    ChooseFace(Toolbar(), 40031, 1);
    ExpectNear(Boxes(View()), fitted);
}

}  // namespace
}  // namespace shelltest
