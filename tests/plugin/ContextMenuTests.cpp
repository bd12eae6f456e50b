// The context menu as built for each case of its rules: the items, their order and
// separators, the "Group" sub-menu, and the pictures attached to their items.
#include "PluginFixture.h"
#include "../support/MenuText.h"

#include "base/Module.h"
#include "interaction/ContextMenu.h"
#include "resources/QuilloIds.h"

#include <string>
#include <vector>

namespace quillo::test {
namespace {

// The bitmap of a picture resource as its pixels, for comparing two bitmaps.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
    // Lists the pixels row by row from the top. A null or unreadable handle gives an empty list,
    // so a caller must make sure of a real bitmap before it takes two equal lists as a match.
    std::vector<COLORREF> pixels;
    BITMAP b{};
    if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < b.bmHeight; ++y)
        for (int x = 0; x < b.bmWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
    // A bitmap can be selected into one memory DC at a time, so it is taken out again before the
    // DC goes and the caller can use or delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

class ContextMenuTest : public PluginTest {
protected:
    // The scene gets its nodes, flags and groups first and Build comes last, so the diagram is
    // built from the finished scene. Group makes the heads G and O, and OpenGroups then opens O
    // alone, which leaves one closed and one open group to compare.
    void SetUp() override {
        PluginTest::SetUp();
        OpenClientWindow();
        // root -> P -> Q -> R; H (hidden); F (frozen); G (a closed group of M1, M2);
        // O (an open group of N1).
        p = Node("P");
        q = Node("Q", p);
        r = Node("R", q);
        h = Node("H");
        f = Node("F");
        m1 = Node("M1");
        m2 = Node("M2");
        n1 = Node("N1");
        scene().SetHidden(h, true);
        scene().SetFrozen(f, true);
        g = scene().Group({m1, m2}, "G");
        o = scene().Group({n1}, "O");
        scene().OpenGroups({o});
        Build();
    }
    // The menu of a right click on context (null: empty space) with selected selected.
    BuiltContextMenu BuildFor(HostNode* context, const std::vector<HostNode*>& selected = {}) {
        // The old selection is cleared first, so calls within one test do not add up. The clicked
        // box reaches ContextMenu through client->contextNode, which is set just for the build and
        // is null again afterwards.
        DiagramSelection(*client).ClearSelection(false);
        for (HostNode* n : selected) DiagramSelection(*client).AddToSelection(Window(n), false);
        client->contextNode = context ? Window(context) : nullptr;
        BuiltContextMenu built = ContextMenu(*client).Build();
        client->contextNode = nullptr;
        return built;
    }
    std::string MenuFor(HostNode* context, const std::vector<HostNode*>& selected = {}) {
        // The built menu is a temporary that lives to the end of this statement, long enough for
        // MenuText to read the handle it owns.
        return testsupport::MenuText(BuildFor(context, selected).menu.get());
    }

    HostNode *p, *q, *r, *h, *f, *m1, *m2, *n1, *g, *o;
};

TEST_F(ContextMenuTest, TheItemsFollowTheBoxesConcerned) {
    // In the expected texts a bar parts the items, a dash is a separator and brackets hold the
    // items of a sub-menu. The menus for boxes share this head and tail; the menu for empty space
    // has neither.
    const std::string head = "Move|-|Select|";
    const std::string tail = "-|Properties...";
    // The selection, when there is one, decides the items rather than the clicked box. P alone
    // offers Select Children and Collapse because it has Q below it, but clicking P with H and F
    // selected offers neither. There H brings Unhide and F brings Unfreeze, while Hide and Freeze
    // stay. In the group rows, Close needs an open group and Detach needs a member rather than the
    // head.
    struct Case {
        const char* what;
        HostNode* context;
        std::vector<HostNode*> selected;
        std::string items;
    } cases[] = {
        {"empty space", nullptr, {}, "Move|Pan|Zoom"},
        {"empty space, with a selection", nullptr, {p}, "Move|Pan|Zoom"},
        {"a leaf below another box: Unlink, no folding", r, {},
         head + "Select All|-|Unlink|-|Hide|Freeze|-|Group[Group]|" + tail},
        {"a box below the root with children: no Unlink", p, {},
         head + "Select Children|Select All|-|Collapse|-|Hide|Freeze|-|Group[Group]|" + tail},
        {"a hidden and a frozen box selected, another clicked", p, {h, f},
         head + "Select All|-|Hide|Unhide|Freeze|Unfreeze|-|Group[Group]|" + tail},
        {"a box that is clicked and selected with a leaf", q, {q, r},
         head + "Select Children|Select All|-|Unlink|Collapse|-|Hide|Freeze|-|Group[Group]|" + tail},
        {"a member of a closed group", m1, {},
         head + "Select All|-|Unlink|-|Hide|Freeze|-|Group[Group|UnGroup|Explode|Detach]|" + tail},
        {"a member of an open group", n1, {},
         head + "Select All|-|Unlink|-|Hide|Freeze|-|Group[Group|UnGroup|Close|Explode|Detach]|" + tail},
        {"the head of a closed group", g, {},
         head + "Select Children|Select All|-|Collapse|-|Hide|Freeze|-|Group[Group|UnGroup|Explode]|" + tail},
        {"the head of an open group", o, {},
         head + "Select Children|Select All|-|Collapse|-|Hide|Freeze|-|Group[Group|UnGroup|Close|Explode]|" + tail},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuFor(c.context, c.selected), c.items) << c.what;
}

TEST_F(ContextMenuTest, ACollapsedBoxOffersExpandNotCollapse) {
    // The flag is written straight to the window, so the client has to be told of the change.
    // Select Children is still expected, since Q remains a child of P while folded away.
    Window(p)->collapsed = true;
    client->NoteGeometryChanged();
    EXPECT_EQ(MenuFor(p),
              "Move|-|Select|Select Children|Select All|-|Expand|-|Hide|Freeze|-|Group[Group]|-|Properties...");
}

TEST_F(ContextMenuTest, ItemsCarryTheirPictures) {
    struct Case {
        HostNode* context;
        std::vector<HostNode*> selected;
        std::vector<std::pair<int, int>> pictures;  // command, bitmap
    } cases[] = {
        {nullptr, {}, {{IDM_MOVE, IDB_MENU_MOVE}, {IDM_PAN, IDB_MENU_PAN}, {IDM_ZOOM, IDB_MENU_ZOOM}}},
        {r, {r, h}, {{IDM_MOVE, IDB_MENU_MOVE}, {IDM_CONTEXT_UNLINK, IDB_MENU_UNLINK}, {IDM_HIDE, IDB_MENU_HIDE},
                     {IDM_UNHIDE, IDB_MENU_UNHIDE}}},
    };
    for (const Case& c : cases) {
        // The menu is kept in a local because the handles read below belong to it and go when it
        // does.
        const BuiltContextMenu built = BuildFor(c.context, c.selected);
        for (const auto& [command, bitmap] : c.pictures) {
            SCOPED_TRACE(command);
            MENUITEMINFOA info{};
            // Windows reads the structure's size and mask before it fills anything in;
            // MIIM_CHECKMARKS asks for the checked and unchecked bitmaps.
            info.cbSize = sizeof info;
            info.fMask = MIIM_CHECKMARKS;
            // FALSE makes the lookup go by command identifier instead of by position.
            ASSERT_TRUE(GetMenuItemInfoA(built.menu.get(), command, FALSE, &info));
            EXPECT_NE(info.hbmpChecked, nullptr);
            EXPECT_EQ(info.hbmpChecked, info.hbmpUnchecked) << "the same picture checked or not";
            // This load gives a bitmap of its own, with a handle different from the menu's, so the
            // two are compared by pixels and this one is deleted at the end of the pass.
            HBITMAP resource = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(bitmap));
            BITMAP size{};
            GetObjectA(resource, sizeof size, &size);
            EXPECT_EQ(size.bmWidth, 13);
            EXPECT_EQ(size.bmHeight, 13);
            EXPECT_EQ(PixelsOf(info.hbmpChecked), PixelsOf(resource));
            DeleteObject(resource);
        }
    }
}

TEST_F(ContextMenuTest, NothingOfAMenuOutlivesIt) {
    // Counted before the first menu is built, so an object that is created once and then kept
    // would fail the test just as one left behind by each menu would.
    const HandleCounts before = LiveHandles();
    for (int i = 0; i < 3; ++i) {
        MenuFor(r, {r, h});
        MenuFor(nullptr);
    }
    const HandleCounts after = LiveHandles();
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.user, before.user);
}

}  // namespace
}  // namespace quillo::test
