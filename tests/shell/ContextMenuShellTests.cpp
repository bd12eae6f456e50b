// The context menu of the view as the host loads it: a right click in the client window
// opens it, its chosen command runs through the toolbar dialog's dispatcher for the
// clicked box, and the panel's "Close" while it (or the double click's box) is open waits
// for the loop to return.
#include "ShellFixture.h"
#include "../support/MenuText.h"

#include "QuilloIds.h"

#include <algorithm>
#include <functional>
#include <string>

namespace shelltest {
namespace {

// A pop-up menu watched from inside its own loop: its items are read, then the item with
// the given text is chosen from the keyboard, or the menu is dismissed.
class MenuWatch {
public:
    // choice: the text of a top-level item, or "" to dismiss; during runs once the menu is up.
    MenuWatch(std::string choice, std::function<void()> during = {}) {
        current_ = this;
        choice_ = std::move(choice);
        during_ = std::move(during);
        timer_ = SetTimer(nullptr, 0, 10, Step);
    }
    ~MenuWatch() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;

    bool opened = false;
    // Items by text, "-" for a separator, a sub-menu as "Text[item|item]".
    std::string items;

private:
    static int PositionOf(HMENU menu, const std::string& text) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char label[64] = {};
            GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
            if (text == label) return i;
        }
        return -1;
    }
    static void PostKey(HWND window, WPARAM key) {
        const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
        PostMessageA(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    }
    static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
        MenuWatch* self = current_;
        HWND window = FindWindowA("#32768", nullptr);
        if (!self || !window || !IsWindowVisible(window)) return;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
        if (!self->opened) {
            self->opened = true;
            self->items = testsupport::MenuText(menu);
            if (self->during_) self->during_();
        }
        const int wanted = self->choice_.empty() ? -1 : PositionOf(menu, self->choice_);
        if (wanted < 0) {
            EndMenu();
            return;
        }
        if (!(GetMenuState(menu, static_cast<UINT>(wanted), MF_BYPOSITION) & MF_HILITE))
            PostKey(window, VK_DOWN);
        else
            PostKey(window, VK_RETURN);
    }

    static inline MenuWatch* current_ = nullptr;
    std::string choice_;
    std::function<void()> during_;
    UINT_PTR timer_ = 0;
};

class ContextMenuTest : public ShellTest {
protected:
    // The centre of a box of the view, in the client window's coordinates.
    static POINT CentreOf(const std::string& name) {
        const nlohmann::json view = View();
        for (const auto& w : view["allNodes"])
            if (w["name"] == name)
                return {static_cast<int>((w["left"].get<float>() + w["right"].get<float>()) / 2),
                        static_cast<int>((w["top"].get<float>() + w["bottom"].get<float>()) / 2)};
        ADD_FAILURE() << "no box " << name;
        return {0, 0};
    }
    static POINT EmptySpace() {
        RECT r;
        GetClientRect(ClientWindow(), &r);
        return {r.right - 5, r.bottom - 5};
    }
    static void RightClick(POINT p) {
        const LPARAM at = MAKELPARAM(p.x, p.y);
        SendMessageA(ClientWindow(), WM_MOUSEMOVE, 0, at);
        SendMessageA(ClientWindow(), WM_RBUTTONDOWN, MK_RBUTTON, at);
        SendMessageA(ClientWindow(), WM_RBUTTONUP, 0, at);
    }
    static const nlohmann::json* BoxOf(const nlohmann::json& view, const std::string& name) {
        for (const auto& w : view["allNodes"])
            if (w["name"] == name) return &w;
        return nullptr;
    }
};

TEST_F(ContextMenuTest, OverEmptySpaceTheToolsEachChosenAsItsButtonChoosesIt) {
    Show();
    const struct {
        const char* item;
        int tool;
        int button;
    } tools[] = {{"Move", 4, IDM_MOVE}, {"Zoom", 3, IDM_ZOOM}, {"Pan", 2, IDM_PAN}};
    int previousButton = IDM_SELECT;
    for (const auto& t : tools) {
        SCOPED_TRACE(t.item);
        // In Zoom, empty space gives the edit tool back instead of a menu.
        if (View()["navigationTool"] == true) ClickButton(IDM_MOVE);
        MenuWatch watch(t.item);
        RightClick(EmptySpace());
        ASSERT_TRUE(watch.opened);
        EXPECT_EQ(watch.items, "Move|Pan|Zoom");
        EXPECT_EQ(View()["toolMode"], t.tool);
        const std::vector<int> pressed = PressedButtons();
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), t.button), 1);
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), previousButton), 0);
        previousButton = t.button;
    }
}

// Pan and Zoom give way to the edit tool used before on a right click over empty space,
// and the toolbar shows the tool that came back.
TEST_F(ContextMenuTest, InPanARightClickOnEmptySpaceGivesTheEditToolBackOnTheToolbarToo) {
    Show();
    ClickButton(IDM_MOVE);
    ClickButton(IDM_PAN);
    MenuWatch watch("");
    RightClick(EmptySpace());
    EXPECT_FALSE(watch.opened) << "no menu in a navigation tool over empty space";
    EXPECT_EQ(View()["toolMode"], 4);
    const std::vector<int> pressed = PressedButtons();
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), IDM_MOVE), 1);
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), IDM_PAN), 0);
}

TEST_F(ContextMenuTest, ACommandChosenOverABoxActsOnThatBoxWhenNothingIsSelected) {
    Show();
    {
        MenuWatch watch("Collapse");
        RightClick(CentreOf("Box01"));
        ASSERT_TRUE(watch.opened);
        EXPECT_EQ(watch.items,
                  "Move|-|Select|Select Children|Select All|-|Collapse|-|Hide|Freeze|-|Group[Group]|-|Properties...");
    }
    const nlohmann::json view = View();
    EXPECT_TRUE((*BoxOf(view, "Box01"))["collapsed"].get<bool>());
    EXPECT_TRUE(view["selection"].empty());
    // Dismissed: nothing runs, and the tool stays.
    MenuWatch dismissed("");
    RightClick(CentreOf("Camera01"));
    EXPECT_TRUE(dismissed.opened);
    EXPECT_EQ(View()["toolMode"], 1);
}

// "Select" and "Select Children" select the boxes the menu is about, the selection else the
// box clicked, as a click on them would, Select Children with every drawn descendant.
TEST_F(ContextMenuTest, SelectAndSelectChildrenSelectTheSubjectBoxes) {
    const struct {
        const char* item;
        const char* clicked;
        int selectFirst;  // a select-by-type command, or 0
        bool collapseBox;
        std::vector<std::string> selection;
    } cases[] = {
        {"Select", "Box01", 0, false, {"Box01"}},
        {"Select", "Box01", IDM_SELECT_CAMERAS, false, {"Camera01"}},
        {"Select Children", "Box01", 0, false, {"Box01", "Sphere01", "Light01"}},
        {"Select Children", "Box01", 0, true, {"Box01"}},
        // The subjects in the selection's order, then what lies below them.
        {"Select Children", "Camera01", IDM_SELECT_GEOMETRY, false, {"Sphere01", "Box01", "Light01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " over " + c.clicked);
        Show();
        if (c.collapseBox) {
            MenuWatch collapse("Collapse");
            RightClick(CentreOf("Box01"));
        }
        if (c.selectFirst) Command(c.selectFirst);
        {
            MenuWatch watch(c.item);
            RightClick(CentreOf(c.clicked));
            ASSERT_TRUE(watch.opened);
        }
        EXPECT_EQ(View()["selection"].get<std::vector<std::string>>(), c.selection);
        // The fold is kept with the node (Keep Folds): the next case's view would build it.
        if (c.collapseBox) {
            MenuWatch expand("Expand");
            RightClick(CentreOf("Box01"));
        }
        Close();
    }
}

// The client window's class takes double clicks: a second right click soon after the first
// arrives as WM_RBUTTONDBLCLK, and its release opens the menu as the first one's did.
TEST_F(ContextMenuTest, AQuickSecondRightClickOpensTheMenuAgain) {
    Show();
    const POINT p = CentreOf("Box01");
    const LPARAM at = MAKELPARAM(p.x, p.y);
    {
        MenuWatch first("");
        RightClick(p);
        ASSERT_TRUE(first.opened);
    }
    MenuWatch second("");
    SendMessageA(ClientWindow(), WM_RBUTTONDBLCLK, MK_RBUTTON, at);
    SendMessageA(ClientWindow(), WM_RBUTTONUP, 0, at);
    EXPECT_TRUE(second.opened);
}

TEST_F(ContextMenuTest, CloseDuringTheContextMenuWaitsForTheMenu) {
    Show();
    bool frameDuringMenu = false;
    {
        MenuWatch watch("", [&] {
            Close();
            frameDuringMenu = Frame() != nullptr;
        });
        RightClick(CentreOf("Box01"));
        ASSERT_TRUE(watch.opened);
    }
    EXPECT_TRUE(frameDuringMenu) << "the view stays while its menu is open";
    EXPECT_TRUE(PumpUntil([] { return Frame() == nullptr; })) << "and goes once the menu has returned";
}

TEST_F(ContextMenuTest, ADoubleClickSaysComingSoonOnceAndCloseWaitsForIt) {
    Show();
    const POINT p = CentreOf("Camera01");
    host().messageBoxes.clear();
    const LPARAM at = MAKELPARAM(p.x, p.y);
    HWND client = ClientWindow();
    SendMessageA(client, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(client, WM_LBUTTONUP, 0, at);
    SendMessageA(client, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(client, WM_LBUTTONUP, 0, at);
    ASSERT_EQ(host().messageBoxes.size(), 1u);
    EXPECT_EQ(host().messageBoxes[0].caption, "Coming soon");
    EXPECT_EQ(host().messageBoxes[0].text, "This will select all the child nodes");
    EXPECT_EQ(View()["selection"], nlohmann::json::array({"Camera01"})) << "the press before it selected";

    bool frameDuringBox = false;
    ASSERT_TRUE(InNextDialog(
        [&](HWND box) {
            Close();
            frameDuringBox = Frame() != nullptr;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        },
        [&] { SendMessageA(client, WM_LBUTTONDBLCLK, MK_LBUTTON, at); }));
    EXPECT_TRUE(frameDuringBox);
    EXPECT_TRUE(PumpUntil([] { return Frame() == nullptr; }));
}

}  // namespace
}  // namespace shelltest
