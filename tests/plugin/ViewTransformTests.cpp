// Zoom, zoom to extents, pan and the scroll bars, driven through the client window's real
// messages where a user's input would reach them.
#include "PluginFixture.h"

#include "layout/ViewTransform.h"

#include <cmath>
#include <vector>

namespace quillo::test {
namespace {

// The tests here place diagram boxes at known coordinates, apply a zoom, a pan or a scroll
// message, and compare the coordinates and scroll bar values with results worked out by hand. Some
// call ViewTransform directly and others send messages to the client window, so its handlers are
// covered as well. All of them work on the fixture's client. A test that reads scroll bars or
// sends messages has to open the window first, whereas the extents calculation runs on boxes
// alone.
class ViewTest : public PluginTest {
protected:
    // Diagrams made by hand: the scene's link notifications must not add boxes to them.
    void SetUp() override {
        PluginTest::SetUp();
        // The null stands where a fully wired client gets &sync, as in
        // ThumbTrackingStartsAfreshInANewView.
        client->SetHandlers(&messages, nullptr);
    }

    // The root's box (the scale gauge) and one box under it, without going through the scene walk.
    void MakeTwoBoxes() {
        root = client->CreateNodeWindow(scene().Root(), nullptr);
        box = client->CreateNodeWindow(Node("Box"), root);
        root->children.Append(box);
        // SetBox takes left, right, top, bottom. Both boxes are 15 high, so one zoom factor brings
        // them to a height limit together.
        SetBox(root, 0, 40, 0, 15);
        SetBox(box, 0, 44, 0, 15);
    }

    // GetScrollInfo needs cbSize and fMask filled in beforehand; SIF_ALL asks for range, page and
    // position in one call.
    SCROLLINFO Scroll(int bar) const {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(client->ClientWindow(), bar, &si);
        return si;
    }

    // The fields stand in SetBox's argument order, so a saved rectangle can be handed straight
    // back to it.
    struct Rect4 {
        float left, right, top, bottom;
    };
    // Copies the coordinates by value, so a snapshot stays as it was when later zooms move the
    // boxes. Entry i belongs to AllNodes()[i], which lets a test put each box back by index.
    std::vector<Rect4> Boxes() const {
        std::vector<Rect4> r;
        for (int i = 0; i < client->AllNodes().Count(); ++i) {
            const NodeWindow* w = client->AllNodes()[i];
            r.push_back({w->Box().left, w->Box().right, w->Box().top, w->Box().bottom});
        }
        return r;
    }

    // Both stay null until a test makes boxes. After a test replaces client, MakeTwoBoxes has to
    // run again so that they point to the new client's boxes.
    NodeWindow* root = nullptr;
    NodeWindow* box = nullptr;
};

TEST_F(ViewTest, ZoomClampsBoxHeightsTo2And80) {
    OpenClientWindow();
    MakeTwoBoxes();
    // Unclamped, the height would be 15 * 100 = 1500. It stops at 80, an effective factor of about
    // 5.33.
    ViewTransform(*client).ZoomAbout(100.0f, 0, 0);
    EXPECT_FLOAT_EQ(root->BoxHeight(), 80.0f);
    EXPECT_FLOAT_EQ(box->BoxHeight(), 80.0f);
    const std::vector<Rect4> atLimit = Boxes();
    ViewTransform(*client).ZoomAbout(1.5f, 0, 0);  // a further step at the limit changes nothing
    EXPECT_FLOAT_EQ(Boxes()[1].right, atLimit[1].right);
    // 80 * 0.0001 = 0.008, which is raised to the lower limit of 2.
    ViewTransform(*client).ZoomAbout(0.0001f, 0, 0);
    EXPECT_FLOAT_EQ(root->BoxHeight(), 2.0f);
    EXPECT_FLOAT_EQ(box->BoxHeight(), 2.0f);
}

TEST_F(ViewTest, ZoomAboutAPointKeepsThatPoint) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, 190, 210, 140, 160);
    // An argument of -1 means the centre on that axis. Left becomes (190 - 200) * 2 + 200 = 180.
    // Factors of 2 and 0.5 are exact in float, so the checks can ask for equality.
    ViewTransform(*client).ZoomAbout(2.0f, -1, -1);  // the client centre (200, 150)
    EXPECT_EQ(box->Box().left, 180.0f);
    EXPECT_EQ(box->Box().right, 220.0f);
    EXPECT_EQ(box->Box().top, 130.0f);
    EXPECT_EQ(box->Box().bottom, 170.0f);
    // Starts from the zoomed box: left is (180 - 210) * 0.5 + 210 = 195 and top is (130 - 150) *
    // 0.5 + 150 = 140.
    ViewTransform(*client).ZoomAbout(0.5f, 210, -1);  // x given, y the centre
    EXPECT_EQ(box->Box().left, 195.0f);
    EXPECT_EQ(box->Box().top, 140.0f);
}

TEST_F(ViewTest, ZoomDoesNothingWithoutAWindowOrBoxes) {
    OpenClientWindow();
    ViewTransform(*client).ZoomAbout(2.0f, 0, 0);  // a window without boxes
    EXPECT_TRUE(client->AllNodes().Empty());
    // Empties the update region, so anything found in it afterwards comes from the zoom that
    // follows.
    Validate();
    ViewTransform(*client).ZoomAbout(2.0f, 0, 0);
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{})) << "nothing to repaint: " << RectText(UpdateRect());

    client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());  // boxes without a window
    MakeTwoBoxes();
    SetBox(box, 10, 50, 20, 35);
    ViewTransform(*client).ZoomAbout(2.0f, 0, 0);
    EXPECT_EQ(root->BoxHeight(), 15.0f);
    EXPECT_EQ(box->Box().left, 10.0f);
    EXPECT_EQ(box->Box().right, 50.0f);
    EXPECT_EQ(box->Box().top, 20.0f);
    EXPECT_EQ(box->Box().bottom, 35.0f);
}

TEST_F(ViewTest, ZoomExtentsOfOneSelectedBox) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    // The root lies far from the box, so counting it in the extents would change the factor and
    // the centring.
    SetBox(root, -500, -460, -300, -285);
    DiagramSelection(*client).AddToSelection(box, false);
    // With the root left out, the whole diagram is this same box. An empty selection would
    // therefore give the same numbers, and only this check shows that the selection was used.
    ASSERT_EQ(client->Selection().Count(), 1);
    ViewTransform(*client).ZoomExtents(true);
    // sx = 9.09, sy = 20: factor 8.64 is clamped so the box is 80 high, about the centre.
    EXPECT_NEAR(box->BoxHeight(), 80.0f, 1e-4f);
    EXPECT_FLOAT_EQ((box->Box().left + box->Box().right) / 2, 200.0f);
    // The casts cut off the fraction: the width is 44 * 80 / 15 = 234.67, which about 200 runs
    // from 82.67 to 317.33.
    EXPECT_EQ(static_cast<int>(box->Box().left), 82);
    EXPECT_EQ(static_cast<int>(box->Box().right), 317);
    EXPECT_EQ(static_cast<int>(box->Box().top), 107);
    EXPECT_EQ(static_cast<int>(box->Box().bottom), 187);
    EXPECT_NEAR(root->BoxHeight(), 80.0f, 1e-4f);
}

TEST_F(ViewTest, ZoomExtentsWithAnEmptySelectionFitsTheWholeDiagram) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    NodeWindow* other = client->CreateNodeWindow(Node("Other"), root);
    root->children.Append(other);
    SetBox(other, 300, 340, 500, 515);
    const std::vector<Rect4> start = Boxes();
    ViewTransform(*client).ZoomExtents(false);
    const std::vector<Rect4> whole = Boxes();
    // The boxes go back to their starting places, so that both variants fit the same diagram and
    // not one already fitted.
    for (size_t i = 0; i < start.size(); ++i) {
        NodeWindow* w = client->AllNodes()[static_cast<int>(i)];
        SetBox(w, start[i].left, start[i].right, start[i].top, start[i].bottom);
    }
    ViewTransform(*client).ZoomExtents(true);
    const std::vector<Rect4> selectionVariant = Boxes();
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(selectionVariant[i].left, whole[i].left);
        EXPECT_EQ(selectionVariant[i].top, whole[i].top);
        EXPECT_EQ(selectionVariant[i].bottom, whole[i].bottom);
    }
    // The extents (root excluded) now fill the limiting axis, less the margin.
    Bounds b;
    ViewTransform(*client).DiagramExtents(b, false);
    // The extents start 340 wide and 515 high. 300 / 515 is smaller than 400 / 340, so height is
    // the limiting axis and ends at 285.
    EXPECT_NEAR(b.maxY - b.minY, 300 * 0.95, 0.01);
}

TEST_F(ViewTest, ZoomExtentsOfTheRootAloneChangesNothing) {
    OpenClientWindow();
    root = client->CreateNodeWindow(scene().Root(), nullptr);
    SetBox(root, 5, 45, 5, 20);
    // The extents leave the root out, so there is nothing to fit.
    ViewTransform(*client).ZoomExtents(false);
    EXPECT_EQ(root->Box().left, 5.0f);
    EXPECT_EQ(root->BoxHeight(), 15.0f);
}

TEST_F(ViewTest, WheelZoomsAboutThePointer) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    // The exponent is the delta divided by 10 and cut toward zero: 9 gives 0 and -15 gives -1.
    struct Case {
        short delta;
        int exponent;
    } cases[] = {{120, 12}, {-120, -12}, {5, 0}, {9, 0}, {-15, -1}, {240, 24}};
    for (const Case& c : cases) {
        // Each case starts from the same boxes, because zooms would otherwise add up. From a
        // height of 15 even 1.02^24 gives only about 24, so the height limits stay out of play.
        SetBox(root, 0, 40, 0, 15);
        SetBox(box, 120, 164, 30, 45);
        POINT pointer{100, 80};
        // WM_MOUSEWHEEL carries the pointer in screen coordinates, unlike most mouse messages.
        ClientToScreen(client->ClientWindow(), &pointer);
        SendMessageA(client->ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                     MAKELPARAM(static_cast<WORD>(pointer.x), static_cast<WORD>(pointer.y)));
        // The base is 1.02f widened to double, which is not quite 1.02. The checks below ask for
        // exact equality, so the rounding steps matter.
        const float f = static_cast<float>(std::pow(static_cast<double>(1.02f), c.exponent));
        EXPECT_EQ(box->Box().left, (120.0f - 100.0f) * f + 100.0f) << c.delta;
        EXPECT_EQ(box->Box().top, (30.0f - 80.0f) * f + 80.0f) << c.delta;
        EXPECT_EQ(box->Box().bottom, (45.0f - 80.0f) * f + 80.0f) << c.delta;
    }
    // One notch is 1.02^12, about 1.268.
    SetBox(root, 0, 40, 0, 15);
    // The pointer position is irrelevant here, as only a height is checked.
    SendMessageA(client->ClientWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_NEAR(root->BoxHeight() / 15.0f, 1.268f, 0.001f);
}

TEST_F(ViewTest, ScrollRangesWithADiagramReachingLeftOfTheWindow) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, -200, -160, 100, 115);
    NodeWindow* distant = client->CreateNodeWindow(Node("Far"), root);
    root->children.Append(distant);
    SetBox(distant, 560, 600, 380, 395);
    // Each range joins the client area with the diagram: horizontally from min(0, -200) to
    // max(400, 600), vertically from 0 to max(300, 395). The page is the client size.
    ViewTransform(*client).UpdateScrollBars();
    SCROLLINFO h = Scroll(SB_HORZ), v = Scroll(SB_VERT);
    EXPECT_EQ(h.nMin, -200);
    EXPECT_EQ(h.nMax, 600);
    EXPECT_EQ(h.nPage, 400u);
    EXPECT_EQ(h.nPos, 0);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 395);
    EXPECT_EQ(v.nPage, 300u);

    // A diagram inside the window: the ranges are just the client area.
    SetBox(box, 10, 50, 10, 25);
    SetBox(distant, 60, 100, 60, 75);
    ViewTransform(*client).UpdateScrollBars();
    h = Scroll(SB_HORZ);
    v = Scroll(SB_VERT);
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 400);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 300);
}

TEST_F(ViewTest, ResizingTheClientWindowUpdatesTheBars) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    // No call to UpdateScrollBars follows, so the new values must come from the window's handling
    // of the resize.
    SetClientSize(client->ClientWindow(), 350, 250);
    EXPECT_EQ(Scroll(SB_HORZ).nPage, 350u);
    EXPECT_EQ(Scroll(SB_VERT).nMax, 250);
}

TEST_F(ViewTest, LineAndPageScrollingMovesTheBoxes) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    // A line is 10 units and a page 100. Scrolling up or left moves the boxes in the positive
    // direction, and SB_TOP and SB_BOTTOM move nothing.
    struct Case {
        UINT message;
        WORD code;
        float dx, dy;
    } cases[] = {
        {WM_HSCROLL, SB_LINEUP, 10, 0},    {WM_HSCROLL, SB_LINEDOWN, -10, 0}, {WM_VSCROLL, SB_PAGEUP, 0, 100},
        {WM_VSCROLL, SB_PAGEDOWN, 0, -100}, {WM_VSCROLL, SB_TOP, 0, 0},        {WM_HSCROLL, SB_BOTTOM, 0, 0},
    };
    for (const Case& c : cases) {
        SetBox(box, 100, 144, 100, 115);
        ViewTransform(*client).UpdateScrollBars();
        SendMessageA(client->ClientWindow(), c.message, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(box->Box().left, 100 + c.dx) << c.message << "/" << c.code;
        EXPECT_EQ(box->Box().top, 100 + c.dy) << c.message << "/" << c.code;
    }
    // A line up on the horizontal bar moved the diagram right; the range followed.
    SetBox(box, -50, -6, 100, 115);
    // The box goes from -50 to -40, and the message alone must bring the range up to date.
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(Scroll(SB_HORZ).nMin, -40);
}

TEST_F(ViewTest, ThumbTrackingPansByTheThumbsTravelAndUpdatesOnRelease) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, 700, 744, 100, 115);
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    ViewTransform(*client).UpdateScrollBars();
    ASSERT_EQ(Scroll(SB_HORZ).nMax, 744);
    // Travel is counted from lastThumbPosition, here 0: 700 - 30 = 670. The next message moves the
    // box only by the difference, 50 - 30 = 20, to 650.
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(box->Box().left, 670.0f);
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    EXPECT_EQ(box->Box().left, 650.0f);
    EXPECT_EQ(client->lastThumbPosition, 50);
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 744);  // not while dragging
    // Release at the last tracked position adds no travel. It clears lastThumbPosition and updates
    // the range, whose end becomes 744 - 50 = 694.
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    EXPECT_EQ(client->lastThumbPosition, 0);
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 694);
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(box->Box().left, 650.0f);

    // Vertical, with a thumb above the range's start (a signed 16-bit position).
    SetBox(box, 100, 144, 100, 115);
    // The position travels as a 16-bit word and must be read back as signed: 100 - (-20) = 120.
    // Read as unsigned, it would be 65516.
    SendMessageA(client->ClientWindow(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(-20)), 0);
    EXPECT_EQ(box->Box().top, 120.0f);
    SendMessageA(client->ClientWindow(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(client->lastThumbPosition, 0);
}

// The thumb's last position is the view's own: a drag whose end the window never saw (the
// view closed under it) leaves nothing for the next view's first tracking message.
TEST_F(ViewTest, ThumbTrackingStartsAfreshInANewView) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, 700, 744, 100, 115);
    ViewTransform(*client).UpdateScrollBars();
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    ASSERT_EQ(box->Box().left, 650.0f);

    // The old client goes before the new one is made; assigning directly would construct the
    // second while the first still existed.
    client.reset();
    client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
    client->SetHandlers(&messages, &sync);
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, 700, 744, 100, 115);
    ViewTransform(*client).UpdateScrollBars();
    // A leftover position of 50 would make the travel 30 - 50 = -20 and put the box at 720.
    SendMessageA(client->ClientWindow(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(box->Box().left, 670.0f) << "moved by the new drag's own travel";
}

TEST_F(ViewTest, PanMovesEveryBoxAndOptionallyTheBars) {
    OpenClientWindow(400, 300);
    MakeTwoBoxes();
    SetBox(box, 380, 424, 0, 15);
    ViewTransform(*client).UpdateScrollBars();
    // With false the bars keep their old range, so the maximum stays 424 although the box now ends
    // at 524.
    ViewTransform(*client).PanBy(100, -5, false);
    EXPECT_EQ(box->Box().left, 480.0f);
    EXPECT_EQ(root->Box().top, -5.0f);
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 424);
    // The update takes in both pans: 424 + 100 + 1 = 525, and the earlier -5 vertically.
    ViewTransform(*client).PanBy(1, 0, true);
    EXPECT_EQ(Scroll(SB_HORZ).nMax, 525);
    EXPECT_EQ(Scroll(SB_VERT).nMin, -5);
}

TEST_F(ViewTest, BoundsLeaveOutRemovedSubtreesAndTheRoot) {
    MakeTwoBoxes();
    NodeWindow* child = client->CreateNodeWindow(Node("Child"), box);
    box->children.Append(child);
    NodeWindow* gone = client->CreateNodeWindow(Node("Gone"), root);
    root->children.Append(gone);
    NodeWindow* underGone = client->CreateNodeWindow(Node("UnderGone"), gone);
    gone->children.Append(underGone);
    // The boxes that must not count lie far outside the others, so including one by mistake would
    // shift a bound: the root would pull minX to -100, and underGone to -900.
    SetBox(root, -100, -60, -100, -85);
    SetBox(box, 0, 44, 0, 15);
    SetBox(child, 10, 50, 75, 90);
    SetBox(gone, 900, 940, 900, 915);
    SetBox(underGone, -900, -860, 900, 915);
    gone->removed = true;
    box->collapsed = true;  // its descendants still count
    Bounds b;
    ViewTransform(*client).DiagramExtents(b, false);
    EXPECT_EQ(b.minX, 0.0f);
    EXPECT_EQ(b.maxX, 50.0f);
    EXPECT_EQ(b.minY, 0.0f);
    EXPECT_EQ(b.maxY, 90.0f);
    client->ListSelected(gone);  // the selection variant takes whatever is listed
    // The same Bounds is passed again and minX rises from 0 to 900, so the earlier contents are
    // discarded rather than extended. It is not -900, so the listed box counts without its child.
    ViewTransform(*client).DiagramExtents(b, true);
    EXPECT_EQ(b.minX, 900.0f);
    EXPECT_EQ(b.maxY, 915.0f);
    Bounds empty;
    ViewTransform::SubtreeBounds(gone, empty, true);
    // A minimum above the maximum marks bounds that took in no box.
    EXPECT_GT(empty.minX, empty.maxX);
}

}  // namespace
}  // namespace quillo::test
