// The toolbar as the user meets it: its items and starting states, tool buttons clicked
// with the mouse, the window/crossing toggle, tool tips asked of the toolbar dialog, and
// the zoom extents fly-off.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include "hostcore/ToolbarAutomation.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace shelltest {
namespace {

const std::vector<int> FILTERS = {IDM_FILTER_GEOMETRY, IDM_FILTER_SHAPES,  IDM_FILTER_LIGHTS,
                                  IDM_FILTER_CAMERAS,  IDM_FILTER_HELPERS, IDM_FILTER_SPACE_WARPS};

// Builds the list PressedButtons is compared with. Whole vectors are compared, so order counts:
// the ids are sorted here, and PressedButtons has to return them ascending.
std::vector<int> WithFilters(std::vector<int> ids) {
    ids.insert(ids.end(), FILTERS.begin(), FILTERS.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(ShellTest, ToolbarIsFilledInOrderWithTheStartingStates) {
    Show();
    // Entries of 0 carry no command id. The 16 ids and 8 zeros make the 24 entries that the
    // rebuilt toolbar is counted against further down.
    const std::vector<int> items = {IDM_LINK,
                                    IDM_UNLINK,
                                    0,
                                    IDM_SELECT,
                                    0,
                                    IDM_MOVE,
                                    0,
                                    IDM_PAN,
                                    IDM_ZOOM,
                                    0,
                                    IDM_ZOOM_EXTENTS,
                                    0,
                                    IDM_REGION_MODE,
                                    0,
                                    IDM_SYNC_SELECTION,
                                    0,
                                    IDM_NAMED_SELECTIONS,
                                    0,
                                    IDM_FILTER_GEOMETRY,
                                    IDM_FILTER_SHAPES,
                                    IDM_FILTER_LIGHTS,
                                    IDM_FILTER_CAMERAS,
                                    IDM_FILTER_HELPERS,
                                    IDM_FILTER_SPACE_WARPS};
    EXPECT_EQ(ToolbarIds(), items);
    // Select after Show; the six filters match filterMask 0xFFFF; window/crossing and
    // synchronisation released, matching crossingSelect on and autoSync off.
    EXPECT_EQ(PressedButtons(), WithFilters({IDM_SELECT}));
    nlohmann::json view = View();
    EXPECT_EQ(view["toolMode"], 1);
    EXPECT_TRUE(view["crossingSelect"].get<bool>());
    EXPECT_FALSE(view["autoSync"].get<bool>());
    EXPECT_EQ(view["filterMask"], 0xFFFF);

    // Buttons without a fly-off stay out of the map, so the comparison fails for an extra fly-off
    // as well as for a missing one or a wrong face count.
    std::map<int, int> flyOffs;
    for (int i = 0; i < hostcore::ToolbarItemCount(Toolbar()); ++i) {
        hostcore::ToolbarItemInfo info;
        ASSERT_TRUE(hostcore::GetToolbarItem(Toolbar(), i, &info)) << i;
        if (info.flyOffCount > 0) flyOffs[info.id] = info.flyOffCount;
    }
    EXPECT_EQ(flyOffs, (std::map<int, int>{{IDM_ZOOM_EXTENTS, 2}, {IDM_SYNC_SELECTION, 2}}));
    ICustToolbar* toolbar = GetICustToolbar(Toolbar());
    ASSERT_NE(toolbar, nullptr);
    HWND box = toolbar->GetItemWindow(IDM_NAMED_SELECTIONS);
    ReleaseICustToolbar(toolbar);
    ASSERT_NE(box, nullptr);
    // Filled when the client window is made: no named sets yet.
    EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 1);
    // CB_GETLBTEXT takes no buffer size, so the array must hold the whole item: _All_ needs 6 of
    // the 16 bytes with its terminator.
    char first[16] = "";
    SendMessageA(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "_All_");
}

TEST_F(ShellTest, ToolButtonsKeepExactlyTheCurrentToolPressed) {
    Show();
    // The steps share one view, each starting from the tool the one before left. lastEditTool
    // takes the tool being left unless that is a navigation tool: Move then Zoom gives 4, Zoom
    // then Link keeps 4, and Link then Select gives 5.
    const struct {
        int click;
        int toolMode;
        int lastEditTool;
        bool navigation;
    } steps[] = {
        {IDM_PAN, 2, 1, true},   // Pan
        {IDM_SELECT, 1, 1, false},  // Select
        {IDM_SELECT, 1, 1, false},  // Select again: stays pressed
        {IDM_MOVE, 4, 1, false},  // Move
        {IDM_ZOOM, 3, 4, true},   // Zoom
        {IDM_LINK, 5, 4, false},  // Link: Zoom is no edit tool to return to
        {IDM_SELECT, 1, 5, false},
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
    // IDM_TEST and IDM_UPDATE have texts although the toolbar holds no such items, so a text
    // belongs to a command id rather than to a button. The comparison is exact, spelling included,
    // and the window/crossing text is the one for the starting state.
    const struct {
        int id;
        const char* text;
    } tips[] = {
        {IDM_TEST, "Test Button"},
        {IDM_PAN, "Pan View"},
        {IDM_LINK, "Select and Link"},
        {IDM_UNLINK, "Unlink Selected"},
        {IDM_MOVE, "Select and Move (Ctrl: Move Hierarcy)"},
        {IDM_SELECT, "Select"},
        {IDM_ZOOM, "Zoom View"},
        {IDM_UPDATE, "Update (Synchronize) the View"},
        {IDM_ZOOM_EXTENTS, "Zoom Extends"},
        {IDM_REGION_MODE, "Crossing Selection"},
        {IDM_SYNC_SELECTION, "Do Not Syncronize Max and QV selections"},
        {IDM_NAMED_SELECTIONS, "Named Selections"},
        {IDM_FILTER_GEOMETRY, "Show Geometry"},
        {IDM_FILTER_SHAPES, "Show Shapes"},
        {IDM_FILTER_LIGHTS, "Show Lights"},
        {IDM_FILTER_CAMERAS, "Show Cameras"},
        {IDM_FILTER_HELPERS, "Show Helper Objects"},
        {IDM_FILTER_SPACE_WARPS, "Show Space Warps"},
        {IDM_ARRANGE_HORIZONTAL, "<no text>"},
        {IDM_SELECT_CHILDREN, "<no text>"},
    };
    for (const auto& t : tips) EXPECT_EQ(ToolTip(t.id), t.text) << t.id;
}

// The tooltip control reads a text after the notification that asked for it has returned:
// a text handed out stays as it is while other texts are looked up.
TEST_F(ShellTest, AToolTipsTextOutlivesTheNextLookups) {
    Show();
    // Sends the tooltip control's request by hand and returns the pointer found in lpszText, not a
    // copy. info is gone once the lambda returns, so the text must live in memory the plug-in
    // keeps.
    auto ask = [](int id) {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = Toolbar();
        info.hdr.idFrom = static_cast<UINT_PTR>(id);
        info.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(ToolbarDialog(), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
        return static_cast<const char*>(info.lpszText);
    };
    const char* pan = ask(IDM_PAN);
    const char* region = ask(IDM_REGION_MODE);
    // These lookups run while pan and region are still held. With one buffer shared by all texts,
    // the old pointers would now show a later text.
    ask(IDM_ZOOM);
    host().libDescription();
    host().libClassDesc(0)->ClassName();
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(region, nullptr);
    EXPECT_STREQ(pan, "Pan View");
    EXPECT_STREQ(region, "Crossing Selection");
    EXPECT_STREQ(ask(IDM_PAN), "Pan View");
}

TEST_F(ShellTest, WindowCrossingButtonSetsTheRegionMode) {
    Show();
    // Pressed means window selection, so crossingSelect is the opposite of the button's state. The
    // tool tip names the mode in force, not the one a click would bring.
    ClickButton(IDM_REGION_MODE);
    EXPECT_EQ(PressedButtons(), WithFilters({IDM_SELECT, IDM_REGION_MODE}));
    EXPECT_FALSE(View()["crossingSelect"].get<bool>());
    EXPECT_EQ(ToolTip(IDM_REGION_MODE), "Window Selection");
    ClickButton(IDM_REGION_MODE);
    EXPECT_EQ(PressedButtons(), WithFilters({IDM_SELECT}));
    EXPECT_TRUE(View()["crossingSelect"].get<bool>());
    EXPECT_EQ(ToolTip(IDM_REGION_MODE), "Crossing Selection");
}

TEST_F(ShellTest, ToolbarDestroyedByTheSystemComesBackShowingTheClientsState) {
    Show();
    // Both clicks move the view away from its starting state, so a rebuilt toolbar that merely
    // showed the defaults would fail the check after the second Show.
    ClickButton(IDM_PAN);
    ClickButton(IDM_REGION_MODE);
    HWND oldDialog = ToolbarDialog();
    // Destroys just the dialog, with neither Hide nor Close pressed: the view lives on, and the
    // next Show has to replace the missing toolbar.
    DestroyWindow(oldDialog);
    EXPECT_EQ(ToolbarDialog(), nullptr);
    Show();
    ASSERT_NE(ToolbarDialog(), nullptr);
    EXPECT_NE(ToolbarDialog(), oldDialog);
    EXPECT_EQ(ToolbarIds().size(), 24u);
    EXPECT_EQ(PressedButtons(), WithFilters({IDM_PAN, IDM_REGION_MODE}));
    nlohmann::json view = View();
    EXPECT_EQ(view["toolMode"], 2);
    EXPECT_FALSE(view["crossingSelect"].get<bool>());
    ClickButton(IDM_SELECT);
    EXPECT_EQ(PressedButtons(), WithFilters({IDM_SELECT, IDM_REGION_MODE}));
}

// Fitting again from another scale lands within a few pixels of the first fit.
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 3.0f) << i;
}

TEST_F(ShellTest, ZoomExtentsFitsTheDiagramWithEitherFace) {
    Show();
    ClickButton(IDM_ZOOM_EXTENTS);
    std::vector<float> fitted = Boxes(View());
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages, hence the
    // conversion. The delta sits in the high word: -240 is two notches of 120 towards the user.
    POINT p = {10, 10};
    ClientToScreen(ClientWindow(), &p);
    SendMessageA(ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(p.x, p.y));
    // Guards the next check: had the wheel left the boxes where they were, the second fit would
    // match without doing anything.
    ASSERT_NE(Boxes(View()), fitted);
    ClickButton(IDM_ZOOM_EXTENTS);
    ExpectNear(Boxes(View()), fitted);

    // The second face fits the selected boxes, all of them while none is selected.
    SendMessageA(ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(p.x, p.y));
    // Faces count from 0, so 1 is the second. A fatal failure inside ChooseFace would end only
    // that helper; the wrapper makes it stop this test too.
    ASSERT_NO_FATAL_FAILURE(ChooseFace(IDM_ZOOM_EXTENTS, 1));
    ExpectNear(Boxes(View()), fitted);
}

}  // namespace
}  // namespace shelltest
