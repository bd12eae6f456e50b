// The mouse tools through the client window's messages: the click rules, moving the
// selection, the rubber band, linking, zooming and panning by drag and wheel, the keyboard
// and middle-button overrides, right clicks, the mouse capture and the tooltip relay; and
// that the band and the link lines never leave a pixel behind.
#include "MouseFixture.h"
#include "PlainDiagram.h"

#include "commands/NodeCommands.h"
#include "commands/NodeEdits.h"

#include <cmath>
#include <random>
#include <string>

namespace quillo::test {
namespace {

using Names = std::vector<std::string>;

class MouseToolTest : public MouseTest {
protected:
    // root -> A (-> A1 -> A11, A2), B, C: boxes in a row, A's children below A.
    void MakeScene() {
        a = Node("A");
        a1 = Node("A1", a);
        a11 = Node("A11", a1);
        a2 = Node("A2", a);
        b = Node("B");
        c = Node("C");
        Build();
        Place(a, 60, 40);
        Place(a1, 40, 120);
        Place(a11, 40, 200);
        Place(a2, 120, 120);
        Place(b, 200, 40);
        Place(c, 300, 40);
        hostcore::UndoManager::Get().Clear();
        UpdateWindow(Win());
    }
    NodeWindow* W(HostNode* n) const { return Window(n); }
    Names Selected() const {
        Names names;
        for (int i = 0; i < client->Selection().Count(); ++i) names.push_back(client->Selection()[i]->node->GetName());
        return names;
    }
    void Select(std::initializer_list<HostNode*> nodes) {
        DiagramSelection(*client).ClearSelection(false);
        for (HostNode* n : nodes) DiagramSelection(*client).AddToSelection(W(n), false);
    }
    static POINT CentreOf(const NodeWindow* w) {
        return {static_cast<int>(w->Box().Centre().x), static_cast<int>(w->Box().Centre().y)};
    }
    POINT At(HostNode* n) const { return CentreOf(W(n)); }
    static std::vector<std::string> Labels() { return hostcore::UndoManager::Get().UndoLabels(); }

    // Null until MakeScene fills them. They are host nodes; W finds the box that shows one.
    HostNode *a = nullptr, *a1 = nullptr, *a11 = nullptr, *a2 = nullptr, *b = nullptr, *c = nullptr;
};

// ---------------------------------------------------------------- click rules

TEST_F(MouseToolTest, ClickRulesOnABox) {
    MakeScene();
    struct Case {
        const char* what;
        int tool;
        BYTE key;
        bool pressedSelected;  // B is part of the selection {A, B} before the press
        Names after;
    } cases[] = {
        {"Select: only the pressed box", TOOL_SELECT, 0, false, {"C"}},
        {"Select on a selected box: only it", TOOL_SELECT, 0, true, {"B"}},
        {"Ctrl adds", TOOL_SELECT, VK_CONTROL, false, {"A", "B", "C"}},
        {"Alt removes", TOOL_SELECT, VK_MENU, true, {"A"}},
        {"Alt on an unselected box changes nothing", TOOL_MOVE, VK_MENU, false, {"A", "B"}},
        {"Move on a selected box keeps the selection", TOOL_MOVE, 0, true, {"A", "B"}},
        {"Move on another box selects it alone", TOOL_MOVE, 0, false, {"C"}},
        {"Link on a selected box keeps the selection", TOOL_LINK, 0, true, {"A", "B"}},
        {"Link on another box selects it alone", TOOL_LINK, 0, false, {"C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetToolMode(*client, k.tool);
        Select({a, b});
        const POINT p = At(k.pressedSelected ? b : c);
        HeldKey key(k.key);
        Click(p.x, p.y);
        EXPECT_EQ(Selected(), k.after);
    }
}

TEST_F(MouseToolTest, ClickRulesInEmptySpace) {
    MakeScene();
    struct Case {
        const char* what;
        int tool;
        BYTE key;
        Names after;
    } cases[] = {
        {"Select clears", TOOL_SELECT, 0, {}},
        {"Move clears", TOOL_MOVE, 0, {}},
        {"Link clears", TOOL_LINK, 0, {}},
        {"Ctrl keeps", TOOL_SELECT, VK_CONTROL, {"A", "B"}},
        {"Alt changes nothing", TOOL_MOVE, VK_MENU, {"A", "B"}},
        {"Pan does no selection", TOOL_PAN, 0, {"A", "B"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetToolMode(*client, k.tool);
        Select({a, b});
        HeldKey key(k.key);
        Click(250, 250);
        EXPECT_EQ(Selected(), k.after);
        EXPECT_EQ(LeftOver(), "") << "a one-point band leaves nothing";
    }
}

TEST_F(MouseToolTest, WithAutoSyncClicksGoThroughTheHost) {
    MakeScene();
    // Set after the scene is made, so that only the clicks below run with it. The checks then look
    // at both sides: the diagram's own list and the selected state of the host's nodes.
    client->autoSync = true;
    Click(At(b).x, At(b).y);
    EXPECT_EQ(Selected(), Names{"B"});
    EXPECT_TRUE(b->IsSelected());
    {
        // The block ends the key before the checks and the next click, which would otherwise also
        // count as a Ctrl click.
        HeldKey ctrl(VK_CONTROL);
        Click(At(c).x, At(c).y);
    }
    EXPECT_TRUE(c->IsSelected());
    EXPECT_EQ(Selected(), (Names{"B", "C"}));
    {
        // The box leaves the diagram's selection as the host reports it deselected.
        HeldKey alt(VK_MENU);
        Click(At(b).x, At(b).y);
    }
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(Selected(), Names{"C"});
    // The empty click has to clear both lists; checking only the diagram's would miss a node left
    // selected in the host.
    Click(250, 250);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(scene().Selection().empty());
}

// ---------------------------------------------------------------- moving

TEST_F(MouseToolTest, MovingTheSelectionMovesEverySelectedBoxOnce) {
    MakeScene();
    SetToolMode(*client, TOOL_MOVE);
    Select({a, a1, b});
    struct Box {
        float left, top;
    };
    auto where = [&](HostNode* n) { return Box{W(n)->Box().left, W(n)->Box().top}; };
    const Box before[] = {where(a), where(a1), where(a11), where(a2), where(b), where(c)};
    const POINT p = At(b);
    {
        // With descendants: A takes A2 along, A1 (selected) moves as itself and takes A11.
        HeldKey ctrl(VK_CONTROL);
        Down(p.x, p.y);
        Move(p.x + 3, p.y - 1);
        Move(p.x + 7, p.y - 3);
        Up(p.x + 7, p.y - 3);
    }
    const Box after[] = {where(a), where(a1), where(a11), where(a2), where(b), where(c)};
    const float dx[] = {7, 7, 7, 7, 7, 0}, dy[] = {-3, -3, -3, -3, -3, 0};
    const char* names[] = {"A", "A1", "A11", "A2", "B", "C"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(after[i].left - before[i].left, dx[i]) << names[i];
        EXPECT_EQ(after[i].top - before[i].top, dy[i]) << names[i];
    }
    EXPECT_EQ(Selected(), (Names{"A", "A1", "B"}));
    EXPECT_TRUE(Labels().empty()) << "moving makes no undo entry";
    // The hit test and the painting know the new places.
    EXPECT_EQ(Hits().HitBox(At(b).x, At(b).y, false), W(b));
    EXPECT_FALSE(messages.Painter().NextPaintWalksAll(*client));
}

TEST_F(MouseToolTest, WhichDescendantsFollowTheMovedBox) {
    MakeScene();
    SetToolMode(*client, TOOL_MOVE);
    struct Case {
        const char* what;
        bool always;
        bool ctrl;
        bool collapsed;
        bool childrenFollow;
    } cases[] = {
        {"alone", false, false, false, false},
        {"Ctrl: with descendants", false, true, false, true},
        {"the option: with descendants", true, false, false, true},
        {"the option and Ctrl: alone", true, true, false, false},
        {"collapsed: always with descendants", false, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        client->alwaysMoveChildren = k.always;
        W(a)->collapsed = k.collapsed;
        client->NoteGeometryChanged();
        Select({a});
        const float a11Before = W(a11)->Box().left, a2Before = W(a2)->Box().left, aBefore = W(a)->Box().left;
        const POINT p = At(a);
        HeldKey ctrl(k.ctrl ? VK_CONTROL : 0);
        Drag(p, {p.x + 10, p.y + 5}, 2);
        EXPECT_EQ(W(a)->Box().left - aBefore, 10);
        const float follows = k.childrenFollow ? 10.0f : 0.0f;
        EXPECT_EQ(W(a2)->Box().left - a2Before, follows);
        EXPECT_EQ(W(a11)->Box().left - a11Before, follows);
    }
}

TEST_F(MouseToolTest, AMoveStepIsOneRepaint) {
    MakeScene();
    SetToolMode(*client, TOOL_MOVE);
    Select({a, a1, a11, a2, b});
    Validate();
    const POINT p = At(b);
    Down(p.x, p.y);
    Validate();
    const long long before = RepaintCalls();
    Move(p.x + 5, p.y + 5);
    EXPECT_EQ(RepaintCalls() - before, 1);
    // What it covers: the boxes at both places and their lines.
    const RECT r = UpdateRect();
    EXPECT_LE(r.left, static_cast<int>(W(a1)->Box().left) - 5);
    EXPECT_GE(r.right, static_cast<int>(W(b)->Box().right));
    Up(p.x + 5, p.y + 5);
}

// Drags of random selections of random diagrams, with and without descendants, over
// collapsed boxes and targets: the index the painter takes them into in place paints and
// hits exactly as the plain walks of the moved boxes do, and the scroll bars, made from
// the extents of the boxes that stay put and those that move, are those of all the boxes.
TEST_F(MouseTest, MovesTakenIntoTheIndexInPlaceMatchThePlainWalks) {
    auto ScrollBars = [&] {
        std::string text;
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            GetScrollInfo(Win(), bar, &info);
            text += std::to_string(info.nMin) + ".." + std::to_string(info.nMax) + "/" + std::to_string(info.nPage) + " ";
        }
        return text;
    };
    std::mt19937 random(31337);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    SetToolMode(*client, TOOL_MOVE);
    int inPlace = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("diagram " + std::to_string(round));
        DiagramSelection(*client).ClearSelection(false);
        scene().Reset();
        std::vector<HostNode*> nodes;
        const int count = 30 + pick(60);
        for (int i = 0; i < count; ++i) {
            HostNode* parent = nodes.empty() || pick(4) == 0 ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            nodes.push_back(Node("N" + std::to_string(i), parent, pick(5) ? NodeKind::Geometry : NodeKind::Camera));
        }
        for (int i = 0; i < count / 8; ++i) scene().SetTarget(nodes[static_cast<size_t>(pick(count))], nodes[static_cast<size_t>(pick(count))]);
        Build();
        ViewTransform(*client).ZoomExtents(false);
        for (int step = 0; step < 25; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            NodeWindow* some = client->AllNodes()[1 + pick(client->AllNodes().Count() - 1)];
            if (pick(6) == 0 && some->children.Count() > 0) {
                some->collapsed = !some->collapsed;
                client->NoteGeometryChanged();
            }
            if (pick(2) == 0) {
                if (some->selected)
                    client->UnlistSelected(some);
                else
                    client->ListSelected(some);
            }
            client->alwaysMoveChildren = pick(2) == 0;
            // Other boxes change between two drags.
            switch (pick(4)) {
                case 0: ViewTransform(*client).PanBy(pick(21) - 10, pick(21) - 10, true); break;
                case 1: ViewTransform(*client).ZoomAbout(0.9f + pick(21) / 100.0f, pick(kWidth), pick(kHeight)); break;
                case 2:
                    if (!some->selected) some->SetBox(some->Box().Translated(-50, -30));
                    break;
                default: break;
            }
            // Painted and fitted, as the window is between two drags.
            InvalidateRect(Win(), nullptr, TRUE);
            UpdateWindow(Win());
            // A selected box the pointer can take hold of.
            NodeWindow* held = nullptr;
            for (int i = 0; i < client->Selection().Count() && !held; ++i) {
                NodeWindow* w = client->Selection()[i];
                const POINT p{static_cast<int>(w->Box().Centre().x), static_cast<int>(w->Box().Centre().y)};
                if (p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight && Hits().HitBox(p.x, p.y, false) == w) held = w;
            }
            if (!held) continue;
            const POINT from{static_cast<int>(held->Box().Centre().x), static_cast<int>(held->Box().Centre().y)};
            const POINT to{from.x + pick(81) - 40, from.y + pick(81) - 40};
            HeldKey ctrl(pick(2) ? VK_CONTROL : 0);
            Down(from.x, from.y);
            MoveAlong(from, to, 1 + pick(3));
            Up(to.x, to.y);
            ctrl.Release();
            if (!messages.Painter().NextPaintWalksAll(*client)) ++inPlace;
            // The scroll bars as the extents measured afresh give them.
            const std::string bars = ScrollBars();
            ViewTransform(*client).UpdateScrollBars();
            ASSERT_EQ(bars, ScrollBars());

            // What the window paints now, from the index, against the plain walk.
            const RECT whole{0, 0, kWidth, kHeight};
            Canvas fast(kWidth, kHeight), plain(kWidth, kHeight);
            Paint(fast, true, whole);
            HitTest hits = Hits();
            PlainDiagram walks(*client);
            for (int i = 0; i < 80; ++i) {
                int x = pick(kWidth + 40) - 20, y = pick(kHeight + 40) - 20;
                if (i % 2 == 0) {  // near a moved box's edge
                    const NodeWindow* w = client->AllNodes()[pick(client->AllNodes().Count())];
                    x = static_cast<int>(w->Box().right) + pick(5) - 2;
                    y = static_cast<int>(w->Box().bottom) + pick(5) - 2;
                }
                ASSERT_EQ(hits.HitBox(x, y, false), walks.HitBox(x, y)) << x << ", " << y;
                ASSERT_EQ(hits.HitLink(x, y, false), walks.HitLink(x, y)) << x << ", " << y;
            }
            walks.Paint(plain.dc(), whole);
            ASSERT_EQ(fast.FirstDifference(plain), "");
        }
    }
    EXPECT_GT(inPlace, 20) << "most drags are taken into the index in place";
}

// ---------------------------------------------------------------- the rubber band

TEST_F(MouseToolTest, BandsSelectByTheirRectangleInBothModesAndDirections) {
    MakeScene();
    // B's box is (180, 32)-(220, 48); the band reaches into it without holding it.
    struct Case {
        const char* what;
        bool crossing;
        POINT from, to;
        BYTE key;
        Names before, after;
    } cases[] = {
        {"crossing, up and left", true, {205, 100}, {120, 20}, 0, {"C"}, {"B"}},
        {"crossing, down and right", true, {120, 20}, {205, 100}, 0, {"C"}, {"B"}},
        {"window: B not wholly inside", false, {205, 100}, {120, 20}, 0, {"C"}, {}},
        {"window: wholly inside", false, {230, 100}, {170, 20}, 0, {"C"}, {"B"}},
        {"Ctrl adds to the selection", true, {205, 100}, {120, 20}, VK_CONTROL, {"C"}, {"C", "B"}},
        {"Alt takes the region out", true, {320, 0}, {160, 60}, VK_MENU, {"A", "B", "C"}, {"A"}},
    };
    // A crossing band takes the boxes it touches: (120, 20)-(205, 100) reaches B's left part. A
    // window band needs the whole box: that one ends at 205, short of B's 220, while (170,
    // 20)-(230, 100) holds all of it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        client->crossingSelect = k.crossing;
        DiagramSelection(*client).ClearSelection(false);
        for (const std::string& name : k.before) DiagramSelection(*client).AddToSelection(W(scene().FindByName(name)), false);
        HeldKey key(k.key);
        // Three steps make the band change size on the way, so LeftOver also checks the erasing
        // between two sizes and not only at the release.
        Drag(k.from, k.to, 3);
        EXPECT_EQ(Selected(), k.after);
        EXPECT_EQ(LeftOver(), "");
    }
}

// A collapsed box's descendants keep their places under it but are not drawn: a band picks
// none of them, to take them out or to select them, as a click finds none of them.
TEST_F(MouseToolTest, BandsPassOverTheBoxesFoldedIntoACollapsedBox) {
    MakeScene();
    client->crossingSelect = true;
    Select({a1});
    SetCollapsed(*W(a), true);
    UpdateWindow(Win());
    const POINT overTheFolded[] = {{10, 100}, {150, 210}};  // A1, A11 and A2, not A
    {
        HeldKey alt(VK_MENU);
        Drag(overTheFolded[0], overTheFolded[1], 3);
    }
    EXPECT_EQ(Selected(), Names{"A1"}) << "a folded box is not taken out";
    Drag(overTheFolded[0], overTheFolded[1], 3);
    EXPECT_EQ(Selected(), Names{}) << "nor selected";
    Drag({10, 20}, overTheFolded[1], 3);
    EXPECT_EQ(Selected(), Names{"A"});
    SetCollapsed(*W(a), false);
    Drag(overTheFolded[0], overTheFolded[1], 3);
    EXPECT_EQ(Selected(), (Names{"A2", "A11", "A1"})) << "unfolded, they are drawn and picked";
}

TEST_F(MouseToolTest, TheBandIsDrawnAndErasedExactly) {
    MakeScene();
    Canvas fresh(kWidth, kHeight), during(kWidth, kHeight);
    // Taken before the press, so it shows the window without any band.
    CaptureRepainted(fresh);
    Down(100, 100);
    Move(50, 20);
    Capture(during);
    EXPECT_NE(during.FirstDifference(fresh), "") << "the band shows";
    EXPECT_TRUE(Tools().Feedback().ShowsBand());
    // The press is at (100, 100) and the pointer at (50, 20), so the drag runs up and left. The
    // rectangle must still come out with left below right and top below bottom.
    const RECT band = Tools().Feedback().Band();
    EXPECT_TRUE(band.left == 50 && band.top == 20 && band.right == 100 && band.bottom == 100) << RectText(band);
    // A paint in the middle of the drag, over part of the band.
    RECT part{0, 0, 80, 300};
    // The band spans x 50 to 100 and the paint covers only x below 80, so one part of it is
    // painted afresh and the other is not. The next move has to erase both parts alike.
    InvalidateRect(Win(), &part, TRUE);
    UpdateWindow(Win());
    Capture(during);
    Move(60, 30);
    // Back to the press point: a band of no size.
    Move(100, 100);
    // This check repaints the whole window while the drag is still on, so the move after it also
    // tests a band drawn on after a full paint.
    EXPECT_EQ(LeftOver(), "");
    Move(70, 40);
    Up(70, 40);
    EXPECT_EQ(LeftOver(), "");
    EXPECT_FALSE(Tools().Feedback().Shown());
}

// ---------------------------------------------------------------- linking

TEST_F(MouseToolTest, LinkingByReleaseOverABox) {
    MakeScene();
    SetToolMode(*client, TOOL_LINK);
    struct Case {
        const char* what;
        std::vector<HostNode*> selected;  // the press is on the first
        HostNode* target;                 // null: empty space
        bool linked;
    };
    const Case cases[] = {
        {"over a selected box: nothing", {a, b}, b, false},
        {"over empty space: nothing", {a, b}, nullptr, false},
        {"over their own descendant: nothing that makes a cycle", {a, a1}, a11, false},
        {"over an unselected box: one entry", {a, b}, c, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        hostcore::UndoManager::Get().Clear();
        DiagramSelection(*client).ClearSelection(false);
        for (HostNode* n : k.selected) DiagramSelection(*client).AddToSelection(W(n), false);
        HostNode* parentBefore = k.selected[1]->Parent();
        const hostcore::HoldCallCounts holds = hostcore::UndoManager::Get().HoldCalls();
        const POINT to = k.target ? At(k.target) : POINT{380, 280};
        Drag(At(k.selected[0]), to, 3);
        if (k.linked) {
            EXPECT_EQ(Labels(), Names{"QV Link"});
            for (HostNode* n : k.selected) EXPECT_EQ(n->Parent(), k.target);
        } else {
            EXPECT_TRUE(Labels().empty());
            EXPECT_EQ(hostcore::UndoManager::Get().HoldCalls().begin, holds.begin) << "no hold at all";
            EXPECT_EQ(k.selected[0]->Parent(), scene().Root());
            EXPECT_EQ(k.selected[1]->Parent(), parentBefore);
        }
        EXPECT_EQ(LeftOver(), "");
    }
}

TEST_F(MouseToolTest, TheLinkLinesShowAndGoThroughAPaint) {
    MakeScene();
    SetToolMode(*client, TOOL_LINK);
    Select({a, b});
    Canvas fresh(kWidth, kHeight), during(kWidth, kHeight);
    CaptureRepainted(fresh);
    Down(At(a).x, At(a).y);
    Move(250, 200);
    Capture(during);
    EXPECT_NE(during.FirstDifference(fresh), "");
    EXPECT_TRUE(Tools().Feedback().ShowsLines());
    // The cursor over an unselected box offers the drop, over a selected one refuses it.
    Move(At(c).x, At(c).y);
    SendMessageA(Win(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Win()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(IDCUR_LINK_TARGET)));
    Move(At(b).x, At(b).y);
    SendMessageA(Win(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Win()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(IDCUR_LINK_REFUSED)));
    // Paints in the middle of the drag, one after a box moved under the lines (the scene
    // rearranged it): the lines drawn are the ones taken off.
    InvalidateRect(Win(), nullptr, TRUE);
    UpdateWindow(Win());
    SetBox(W(b), 180, 220, 232, 248);
    InvalidateRect(Win(), nullptr, TRUE);
    UpdateWindow(Win());
    Move(260, 210);
    Up(260, 210);
    EXPECT_EQ(LeftOver(), "");
}

TEST_F(MouseToolTest, AReleaseWithoutItsPressEditsNothing) {
    MakeScene();
    SetToolMode(*client, TOOL_LINK);
    Select({a, b});
    // The press went to another window; the release comes here over an unselected box.
    Move(At(c).x, At(c).y);
    buttons = 0;
    Send(WM_LBUTTONUP, At(c));
    EXPECT_EQ(a->Parent(), scene().Root());
    EXPECT_TRUE(Labels().empty());
    // A band that loses the capture is erased and ends; its release selects nothing.
    SetToolMode(*client, TOOL_SELECT);
    Down(250, 250);
    Move(100, 20);
    EXPECT_TRUE(Tools().Feedback().ShowsBand());
    ReleaseCapture();
    EXPECT_FALSE(Tools().Dragging());
    EXPECT_EQ(LeftOver(), "");
    Up(100, 20);
    EXPECT_EQ(Selected(), (Names{"A", "B"}));
    // A link drag that loses it to another window links nothing.
    SetToolMode(*client, TOOL_LINK);
    Down(At(a).x, At(a).y);
    Move(At(c).x, At(c).y);
    SetCapture(frame);
    EXPECT_FALSE(Tools().Dragging());
    ReleaseCapture();
    Up(At(c).x, At(c).y);
    EXPECT_EQ(a->Parent(), scene().Root());
    EXPECT_EQ(LeftOver(), "");
}

// ---------------------------------------------------------------- zoom, pan, wheel

TEST_F(MouseToolTest, TheZoomToolZoomsByTheVerticalMotionAboutThePressPoint) {
    MakeScene();
    SetToolMode(*client, TOOL_ZOOM);
    NodeWindow* box = W(b);
    const float h = box->BoxHeight();
    const float x = 150;
    const float leftBefore = box->Box().left;
    Down(150, 100);
    Move(150, 90);  // up by 10 in one step
    const float factor = static_cast<float>(std::pow(static_cast<double>(1.02f), 10));
    EXPECT_NEAR(box->BoxHeight(), h * factor, 1e-3);
    EXPECT_NEAR(box->Box().left, (leftBefore - x) * factor + x, 1e-3) << "about the press point";
    Move(150, 100);  // and back down
    EXPECT_NEAR(box->BoxHeight(), h, 1e-3);
    EXPECT_NEAR(box->Box().left, leftBefore, 1e-2);
    Up(150, 100);
    EXPECT_EQ(client->toolMode, TOOL_ZOOM);
}

TEST_F(MouseToolTest, TheWheelZoomsAboutThePointerByWholeTenthsOfItsDelta) {
    MakeScene();
    NodeWindow* box = W(b);
    const float h = box->BoxHeight();
    POINT screen{200, 100};
    ClientToScreen(Win(), &screen);
    auto wheel = [&](int delta) {
        SendMessageA(Win(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(static_cast<short>(screen.x), static_cast<short>(screen.y)));
    };
    Validate();
    const long long repaints = RepaintCalls();
    wheel(9);
    EXPECT_EQ(box->BoxHeight(), h) << "a delta of 9 does nothing";
    EXPECT_EQ(RepaintCalls(), repaints);
    const float leftBefore = box->Box().left;
    wheel(-120);
    const float factor = static_cast<float>(std::pow(static_cast<double>(1.02f), -12));
    EXPECT_NEAR(box->BoxHeight(), h * factor, 1e-3);
    EXPECT_NEAR(box->Box().left, (leftBefore - 200) * factor + 200, 1e-3) << "about the pointer";
}

TEST_F(MouseToolTest, ThePanToolAndTheMiddleButtonPan) {
    MakeScene();
    const struct {
        const char* what;
        int tool;
        WPARAM button;
    } cases[] = {{"Pan tool", TOOL_PAN, MK_LBUTTON}, {"middle, Select", TOOL_SELECT, MK_MBUTTON},
                 {"middle, Move", TOOL_MOVE, MK_MBUTTON}, {"middle, Link", TOOL_LINK, MK_MBUTTON}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetToolMode(*client, k.tool);
        Select({b});
        const float left = W(a)->Box().left, top = W(a)->Box().top;
        Drag(At(b), {At(b).x + 20, At(b).y + 11}, 3, k.button);
        EXPECT_EQ(W(a)->Box().left - left, 20);
        EXPECT_EQ(W(a)->Box().top - top, 11);
        EXPECT_EQ(Selected(), Names{"B"}) << "a pan selects nothing";
        EXPECT_FALSE(Tools().Dragging());
        EXPECT_EQ(client->toolMode, k.tool);
    }
}

// The class takes double clicks, so a quick second middle press arrives as WM_MBUTTONDBLCLK;
// it pans as the first one did.
TEST_F(MouseToolTest, AQuickSecondMiddlePressPansAgain) {
    MakeScene();
    Drag(At(b), {At(b).x + 5, At(b).y}, 1, MK_MBUTTON);
    const float left = W(a)->Box().left;
    const POINT from = At(b), to = {from.x + 12, from.y + 3};
    buttons |= MK_MBUTTON;
    Send(WM_MBUTTONDBLCLK, from);
    MoveAlong(from, to, 3);
    Up(to.x, to.y, MK_MBUTTON);
    EXPECT_EQ(W(a)->Box().left - left, 12);
    EXPECT_FALSE(Tools().Dragging());
}

// A middle press during a left drag abandons it: its band or lines leave the screen, the
// middle button pans, and what the left button does until its release edits nothing.
TEST_F(MouseToolTest, AMiddlePressAbandonsALeftDrag) {
    MakeScene();
    const struct {
        const char* what;
        int tool;
        HostNode* pressed;  // null: empty space
        POINT to;
    } cases[] = {
        {"a band", TOOL_SELECT, nullptr, {10, 10}},  // would take A, A1, A2 and B
        {"a move", TOOL_MOVE, b, {260, 90}},
        {"link lines", TOOL_LINK, b, {300, 40}},  // over C
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetToolMode(*client, k.tool);
        Select({b});
        const POINT from = k.pressed ? At(k.pressed) : POINT{250, 150};
        const POINT middle = {(from.x + k.to.x) / 2, (from.y + k.to.y) / 2};
        Down(from.x, from.y);
        MoveAlong(from, middle, 2);
        const float bLeft = W(b)->Box().left, aLeft = W(a)->Box().left;
        Down(middle.x, middle.y, MK_MBUTTON);
        Move(middle.x + 7, middle.y);
        Up(middle.x + 7, middle.y, MK_MBUTTON);
        MoveAlong({middle.x + 7, middle.y}, k.to, 2);
        Up(k.to.x, k.to.y);
        EXPECT_EQ(W(a)->Box().left - aLeft, 7) << "the middle button panned";
        EXPECT_EQ(W(b)->Box().left - bLeft, 7) << "and nothing moved B after";
        EXPECT_EQ(Selected(), Names{"B"});
        EXPECT_EQ(W(b)->parent, client->RootWindow()) << "no link";
        EXPECT_TRUE(Labels().empty());
        EXPECT_FALSE(Tools().Dragging());
        EXPECT_EQ(LeftOver(), "");
    }
}

// ---------------------------------------------------------------- overrides

TEST_F(MouseToolTest, SpaceTurnsADragIntoAPanUntilItsRelease) {
    MakeScene();
    Select({c});
    // Space held: the hand, and a left drag pans whatever the tool.
    {
        HeldKey space(VK_SPACE);
        Move(250, 250);
        SendMessageA(Win(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Win()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(IDCUR_PAN)));
        const float left = W(a)->Box().left;
        Down(250, 250);
        Move(260, 250);
        space.Release();
        Move(270, 250);  // Space let go: still a pan
        Up(270, 250);
        EXPECT_EQ(W(a)->Box().left - left, 20);
        EXPECT_EQ(Selected(), Names{"C"});
    }
    // Space pressed in the middle of a band: the band goes, the rest pans, the release
    // selects nothing.
    const float left = W(a)->Box().left;
    Down(250, 250);
    Move(100, 20);
    EXPECT_TRUE(Tools().Feedback().ShowsBand());
    {
        HeldKey space(VK_SPACE);
        Move(110, 20);
        EXPECT_FALSE(Tools().Feedback().Shown());
    }
    Move(120, 20);
    Up(120, 20);
    EXPECT_EQ(W(a)->Box().left - left, 20);
    EXPECT_EQ(Selected(), Names{"C"});
    EXPECT_EQ(LeftOver(), "");
    EXPECT_FALSE(Tools().Overridden()) << "the override ends with its drag";
}

TEST_F(MouseToolTest, AltShiftPansWithTheLeftButtonAndZoomsWithTheRight) {
    MakeScene();
    SetToolMode(*client, TOOL_MOVE);
    Select({b});
    const float left = W(a)->Box().left, h = W(a)->BoxHeight();
    {
        HeldKey alt(VK_MENU), shift(VK_SHIFT);
        Drag({250, 250}, {262, 250}, 2);
        EXPECT_EQ(W(a)->Box().left - left, 12);
        EXPECT_EQ(W(b)->Box().left - W(a)->Box().left, 140) << "nothing moved alone";
        Down(250, 250, MK_RBUTTON);
        Move(250, 245);
        shift.Release();
        alt.Release();
        Move(250, 240);  // the keys let go: still zooming
        Up(250, 240, MK_RBUTTON);
    }
    const float factor = static_cast<float>(std::pow(static_cast<double>(1.02f), 5));
    EXPECT_NEAR(W(a)->BoxHeight(), h * factor * factor, 1e-3);
    EXPECT_FALSE(Tools().Dragging());
    EXPECT_EQ(Selected(), Names{"B"});
}

TEST_F(MouseToolTest, RightClicksInTheNavigationToolsReturnToTheEditTool) {
    MakeScene();
    SetToolMode(*client, TOOL_MOVE);
    SetToolMode(*client, TOOL_PAN);
    Down(250, 250, MK_RBUTTON);
    Up(250, 250, MK_RBUTTON);
    EXPECT_EQ(client->toolMode, TOOL_MOVE);
    EXPECT_FALSE(client->navigationTool);
    EXPECT_EQ(client->contextNode, nullptr);
    SetToolMode(*client, TOOL_LINK);
    SetToolMode(*client, TOOL_ZOOM);
    Down(250, 250, MK_RBUTTON);
    Up(250, 250, MK_RBUTTON);
    EXPECT_EQ(client->toolMode, TOOL_LINK);
    // A right release whose press went elsewhere is no click.
    SetToolMode(*client, TOOL_PAN);
    buttons = 0;
    Send(WM_RBUTTONUP, {250, 250});
    EXPECT_EQ(client->toolMode, TOOL_PAN);
}

TEST_F(MouseToolTest, TheSpaceOverrideEndsWithTheKeyBeforeARightClick) {
    MakeScene();
    SetToolMode(*client, TOOL_SELECT);
    SetToolMode(*client, TOOL_PAN);
    {
        HeldKey space(VK_SPACE);
        Move(250, 250);
        EXPECT_TRUE(Tools().Overridden());
    }
    // The right click after Space was let go is a click: in Pan, back to Select.
    Down(250, 250, MK_RBUTTON);
    Up(250, 250, MK_RBUTTON);
    EXPECT_EQ(client->toolMode, TOOL_SELECT);
    // A right drag under Space pans and returns to no tool.
    SetToolMode(*client, TOOL_PAN);
    const float left = W(a)->Box().left;
    {
        HeldKey space(VK_SPACE);
        Down(250, 250, MK_RBUTTON);
        Move(240, 250);
        Up(240, 250, MK_RBUTTON);
    }
    EXPECT_EQ(W(a)->Box().left - left, -10);
    EXPECT_EQ(client->toolMode, TOOL_PAN);
}

// ---------------------------------------------------------------- the tooltip relay

TEST_F(MouseToolTest, FiveKindsOfMessageAreRelayedEachWithItsOwnRecord) {
    MakeScene();
    HWND tooltip = client->TooltipWindow();
    ASSERT_NE(tooltip, nullptr);
    auto relayed = [&] {
        std::vector<const MSG*> records;
        MSG msg;
        while (PeekMessageA(&msg, tooltip, TTM_RELAYEVENT, TTM_RELAYEVENT, PM_REMOVE))
            records.push_back(reinterpret_cast<const MSG*>(msg.lParam));
        return records;
    };
    relayed();
    SetToolMode(*client, TOOL_PAN);
    Move(250, 250);
    Down(250, 250);
    Move(251, 250);
    Up(251, 250);
    Down(251, 250, MK_RBUTTON);
    Up(251, 250, MK_RBUTTON);
    Down(251, 250, MK_MBUTTON);
    Move(252, 250);
    Up(252, 250, MK_MBUTTON);
    const std::vector<const MSG*> records = relayed();
    const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                             WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE};
    ASSERT_EQ(records.size(), std::size(expected)) << "no middle-button message is relayed";
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->message, expected[i]) << i;
        EXPECT_EQ(records[i]->hwnd, Win());
    }
    // One record per kind: the moves share one, holding the last move.
    EXPECT_EQ(records[0], records[2]);
    EXPECT_EQ(records[0]->lParam, MAKELPARAM(252, 250));
    EXPECT_NE(records[1], records[3]);
    EXPECT_EQ(records[3]->lParam, MAKELPARAM(251, 250));
}

}  // namespace
}  // namespace quillo::test
