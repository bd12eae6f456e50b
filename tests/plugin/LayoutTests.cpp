// Box sizing from labels and the tree layout: a small tree placed box by box, strips wider
// and narrower than their parents, collapsed boxes, the whole-diagram arrangement and the
// two local arrangements, and agreement with plain recursive layouts on random trees.
#include "PluginFixture.h"

#include "base/TextCalls.h"

#include <algorithm>
#include <random>
#include <vector>

namespace quillo::test {
namespace {

// Checks the tree layout by placing small trees whose coordinates are worked out by hand, then by
// comparing large random trees with a second implementation. Most hand-placed tests build
// free-standing boxes with Box, while the tests of whole arrangements create host nodes, open a
// client window and build the diagram from the scene. Sizing needs that window, because labels are
// measured through its device context; the pure placement tests do without it. Results are
// compared with exact float equality, so the order of the arithmetic and the points of truncation
// count as part of the expected behaviour.
class LayoutTest : public PluginTest {
protected:
    // A free-standing box of the given width at the reference height, not part of the scene tree.
    NodeWindow* Box(const char* name, float width, NodeWindow* parentBox = nullptr) {
        NodeWindow* w = client->CreateNodeWindow(Node(name), parentBox);
        // The edges go in as left, right, top, bottom, not in the order of a RECT.
        SetBox(w, 0, width, 0, 15);
        // The layout goes down through the children list, so the box must be entered here; the
        // order of the calls becomes the order from left to right.
        if (parentBox) parentBox->children.Append(w);
        return w;
    }
};

// A box's strip is its width plus half its height: A takes 44 + 7.5 = 51.5 and B 30 + 7.5 = 37.5,
// together the 89 returned. B starts at 51.5, cut to 51. The parent's own strip is 51.5, so it is
// centred at (89 - 51.5) / 2 = 18.75, cut to 18.
TEST_F(LayoutTest, ChildrenSitSideBySideOneRowDownUnderTheirCentredParent) {
    NodeWindow* r = Box("R", 44);
    NodeWindow* a = Box("A", 44, r);
    NodeWindow* b = Box("B", 30, r);
    EXPECT_EQ(TreeLayout(*client).LayoutSubtree(r, 0, 0), 89.0f);
    EXPECT_EQ(a->Box().left, 0.0f);
    EXPECT_EQ(a->Box().top, 75.0f);
    EXPECT_EQ(a->Box().right, 44.0f);
    EXPECT_EQ(b->Box().left, 51.0f);
    EXPECT_EQ(b->Box().top, 75.0f);
    EXPECT_EQ(b->Box().right, 81.0f);
    EXPECT_EQ(r->Box().left, 18.0f);
    EXPECT_EQ(r->Box().top, 0.0f);
    EXPECT_EQ(r->Box().bottom, 15.0f);
}

TEST_F(LayoutTest, NoSubtreeTakesNoWidth) { EXPECT_EQ(TreeLayout(*client).LayoutSubtree(nullptr, 5, 5), 0.0f); }

// The parent's strip of 107.5 is wider than its children's 27.5 + 27.5 = 55, so it sets the
// returned width. The children are not centred under it but start at the same x, 10, one row down
// at 30 + 75.
TEST_F(LayoutTest, WideParentStartsItsStripAndChildrenSitLeft) {
    NodeWindow* p = Box("P", 100);
    NodeWindow* a = Box("A", 20, p);
    NodeWindow* b = Box("B", 20, p);
    EXPECT_EQ(TreeLayout(*client).LayoutSubtree(p, 10, 30), 107.5f);
    EXPECT_EQ(p->Box().left, 10.0f);
    EXPECT_EQ(a->Box().left, 10.0f);
    EXPECT_EQ(b->Box().left, 37.0f);  // trunc(10 + 27.5)
    EXPECT_EQ(b->Box().top, 105.0f);
}

// The same tree as the first test, where the strip was 89 wide; collapsed, the parent counts only
// its own 44 + 7.5 = 51.5 and has nothing to be centred over.
TEST_F(LayoutTest, CollapsedBoxTakesOnlyItsFootprint) {
    NodeWindow* r = Box("R", 44);
    NodeWindow* a = Box("A", 44, r);
    NodeWindow* b = Box("B", 30, r);
    r->collapsed = true;
    EXPECT_EQ(TreeLayout(*client).LayoutSubtree(r, 0, 0), 51.5f);
    EXPECT_EQ(r->Box().left, 0.0f);
    EXPECT_EQ(a->Box().left, 0.0f);  // still placed, in a strip that counts for nothing
    EXPECT_EQ(b->Box().left, 51.0f);
    EXPECT_EQ(b->Box().top, 75.0f);
}

// The width is the box height times (cx / cy + 1) in integer division, then cut to an even number
// so that both halves are whole. 100 by 100 gives 2 × 30 = 60, 99 by 100 gives 1 × 15 = 15 and so
// 14, and 1000 by 100 gives 11 × 2 = 22. The centre at 20 and the height must not move.
TEST_F(LayoutTest, ABoxTakesItsLabelsWidthAboutItsCentre) {
    struct Case {
        int cx, cy;
        float height;
        float width;
    } cases[] = {
        {299, 100, 15, 44},  // 15 × 3 = 45, halves rounded down
        {0, 0, 15, 14},      // no height measured: the width is the height
        {100, 100, 30, 60},  {99, 100, 15, 14}, {1000, 100, 2, 22},
    };
    NodeWindow* w = Box("W", 40);
    for (const Case& c : cases) {
        SetBox(w, 0, 40, 0, c.height);
        FitWidthToExtent(*w, c.cx, c.cy);
        EXPECT_EQ(w->Box().right - w->Box().left, c.width) << c.cx << "/" << c.cy;
        EXPECT_EQ((w->Box().left + w->Box().right) / 2, 20.0f) << c.cx << "/" << c.cy;
        EXPECT_EQ(w->BoxHeight(), c.height);
    }
}

TEST_F(LayoutTest, SizeBoxesMeasuresEveryLabelWithTheReferenceFont) {
    Node("Box01");
    Node("A much longer label than the others");
    Node("");
    Node("Caf\u00e9 \u00dcber \u4e2d\u56fd");  // not plain ASCII: measured by the wide call
    Node("A label longer than sixty-four characters, which is measured the other way round");
    OpenClientWindow();
    Build();
    HDC own = GetDC(client->ClientWindow());
    // Only the handle is kept for comparison after the pass; the DC itself is released before
    // SizeBoxes asks for one.
    HGDIOBJ fontBefore = GetCurrentObject(own, OBJ_FONT);
    ReleaseDC(client->ClientWindow(), own);
    TreeLayout(*client).SizeBoxes(nullptr);
    // The client window's own DC keeps its font after the pass.
    own = GetDC(client->ClientWindow());
    EXPECT_EQ(GetCurrentObject(own, OBJ_FONT), fontBefore);
    ReleaseDC(client->ClientWindow(), own);

    HDC dc = GetDC(client->ClientWindow());
    // The expected sizes come from a font made here, with a height of 100, so they do not depend
    // on the font object the layout used.
    HFONT font = CreateFontA(100, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | VARIABLE_PITCH, "");
    HGDIOBJ old = SelectObject(dc, font);
    for (int i = 0; i < client->AllNodes().Count(); ++i) {
        NodeWindow* w = client->AllNodes()[i];
        CStr label = LabelText(*w);
        const SIZE size = TextExtent(dc, label.data(), label.Length());
        // An extent without height would divide by zero, so it counts as one multiple, as in the 0
        // by 0 case of the test above.
        const int multiple = size.cy > 0 ? size.cx / size.cy + 1 : 1;
        EXPECT_EQ(w->Box().right - w->Box().left, static_cast<float>((15 * multiple) / 2 * 2)) << label.data();
        // Left and right add up to twice the centre: each box is sized about x = 20, the middle of
        // a starting box from 0 to 40.
        EXPECT_EQ(w->Box().left + w->Box().right, 40.0f) << label.data();
        EXPECT_EQ(w->BoxHeight(), 15.0f);
    }
    // The old font goes back first, since GDI does not delete a font properly while it is selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(client->ClientWindow(), dc);
}

// The child takes over its parent's top of 50, height of 30 and centre of 130, hence the sum of
// 260; only its width comes from its label. A box without a parent starts from 0 to 40 at the
// reference height instead, whatever its box was before.
TEST_F(LayoutTest, SizingOneBoxStartsFromItsParentsBox) {
    OpenClientWindow();
    NodeWindow* p = Box("Parent", 44);
    NodeWindow* c = Box("Child", 40, p);
    SetBox(p, 100, 160, 50, 80);
    TreeLayout(*client).SizeBoxes(c);
    EXPECT_EQ(c->Box().top, 50.0f);
    EXPECT_EQ(c->BoxHeight(), 30.0f);
    EXPECT_EQ(c->Box().left + c->Box().right, 260.0f);
    NodeWindow* lone = Box("Lone", 90);
    SetBox(lone, 300, 390, 300, 330);
    TreeLayout(*client).SizeBoxes(lone);
    EXPECT_EQ(lone->Box().top, 0.0f);
    EXPECT_EQ(lone->BoxHeight(), 15.0f);
    EXPECT_EQ(lone->Box().left + lone->Box().right, 40.0f);
}

// No OpenClientWindow here: without a window there is no DC to measure with, and the pass must
// leave the width of 90 instead of fitting it to an empty extent.
TEST_F(LayoutTest, WithoutAClientWindowSizingLeavesBoxesAlone) {
    NodeWindow* w = Box("W", 90);
    TreeLayout(*client).SizeBoxes(nullptr);
    EXPECT_EQ(w->Box().right, 90.0f);
}

TEST_F(LayoutTest, ArrangeAllPutsDepthKAt75k) {
    HostNode* a = Node("A");
    HostNode* b = Node("B", a);
    HostNode* c = Node("C", b);
    Node("D");
    OpenClientWindow();
    Build();
    // Zooming first makes the boxes larger than 15, so the heights checked at the end show that
    // the arrangement itself restored the scale.
    ViewTransform(*client).ZoomAbout(1.5f, 17, 3);
    TreeLayout(*client).ArrangeAll(false);  // back to scale 1
    EXPECT_EQ(client->AllNodes()[0]->Box().top, 0.0f);
    EXPECT_EQ(Window(a)->Box().top, 75.0f);
    EXPECT_EQ(Window(b)->Box().top, 150.0f);
    EXPECT_EQ(Window(c)->Box().top, 225.0f);
    for (int i = 0; i < client->AllNodes().Count(); ++i) EXPECT_EQ(client->AllNodes()[i]->BoxHeight(), 15.0f);
}

// The root is moved away from the origin first, so the test shows that a lone box is put back at
// 0, 0 and that asking for a fit does not scale it.
TEST_F(LayoutTest, ArrangeAllOfTheRootAlone) {
    OpenClientWindow();
    Build();
    NodeWindow* root = client->AllNodes()[0];
    SetBox(root, 50, 90, 60, 75);
    TreeLayout(*client).ArrangeAll(true);  // nothing to fit
    EXPECT_EQ(root->Box().left, 0.0f);
    EXPECT_EQ(root->Box().top, 0.0f);
    EXPECT_EQ(root->BoxHeight(), 15.0f);
}

// The new box lands 15 past the sibling's right edge, 200 + 15 = 215, and at the parent's top plus
// 75. It is already in the parent's children list, so its old place at 500 to 540 must not count
// among the siblings, or it would land to the right of 540. Its width depends on the label, so it
// is only checked to be positive.
TEST_F(LayoutTest, ANewChildGoesBesideItsSiblingsSubtreeOneRowBelowItsParent) {
    OpenClientWindow();
    NodeWindow* p = Box("P", 40);
    NodeWindow* old = Box("Old", 40, p);
    SetBox(p, 10, 50, 0, 15);
    SetBox(old, 150, 200, 75, 90);
    NodeWindow* n = Box("New", 40, p);
    SetBox(n, 500, 540, 500, 515);  // wherever it was, it starts from the parent's box
    TreeLayout(*client).PlaceBesideParent(n);
    EXPECT_EQ(n->Box().left, 215.0f);
    EXPECT_EQ(n->Box().top, 75.0f);
    EXPECT_EQ(n->BoxHeight(), 15.0f);
    EXPECT_GT(n->Box().right - n->Box().left, 0.0f);

    // With no parent there is nothing to be placed beside, and the box stays where it was.
    NodeWindow* orphanBox = Box("Alone", 40);
    SetBox(orphanBox, 1, 2, 3, 4);
    TreeLayout(*client).PlaceBesideParent(orphanBox);
    EXPECT_EQ(orphanBox->Box().left, 1.0f);
}

TEST_F(LayoutTest, ArrangeSubtreeKeeps75PixelsAtAnyZoom) {
    HostNode* a = Node("A");
    HostNode* b = Node("B", a);
    Node("C", a);
    HostNode* d = Node("D", b);
    OpenClientWindow();
    Build();
    ViewTransform(*client).ZoomAbout(2.0f, 0, 0);
    // These two checks establish the starting point: at scale 2 the boxes are 30 high and the rows
    // 150 apart, so the 75 found afterwards can only come from the arrangement.
    ASSERT_EQ(Window(a)->BoxHeight(), 30.0f);
    const float aTop = Window(a)->Box().top;
    ASSERT_EQ(Window(b)->Box().top - aTop, 150.0f);
    TreeLayout(*client).ArrangeSubtree(Window(a));
    // The subtree starts at its bounds' top; levels are 75 apart, 2.5 box heights.
    EXPECT_EQ(Window(a)->Box().top, aTop);
    EXPECT_EQ(Window(b)->Box().top, aTop + 75);
    EXPECT_EQ(Window(d)->Box().top, aTop + 150);
    EXPECT_EQ(Window(d)->BoxHeight(), 30.0f);
}

// The layout and bounds as plain recursive functions, for random trees.
struct ReferenceBox {
    float left, right, top, bottom;
    bool collapsed, removed;
    // Indices into the same vector. A child is added after its parent, so its index is the larger
    // one and the recursion ends.
    std::vector<int> children;
};

// Lays out box i's subtree in a strip starting at x and returns the strip's width. Children go
// first, because the parent is centred over the sum of their strips.
float ReferenceLayout(std::vector<ReferenceBox>& boxes, int i, int x, int y) {
    float sum = 0;
    for (int c : boxes[i].children) {
        // Only the child's starting x is cut to a whole number, towards zero also when it is
        // negative; the sum keeps its fraction. After a strip of 51.5 the next child starts at 51,
        // but the one after it is still counted from 51.5.
        float s = ReferenceLayout(boxes, c, static_cast<int>(x + sum), y + 75);
        sum = sum + s;
    }
    ReferenceBox& b = boxes[i];
    // Dropped only after the children are placed: a collapsed box's subtree gets positions but
    // adds no width.
    if (b.collapsed) sum = 0;
    float footprint = (b.right - b.left) + (b.bottom - b.top) / 2;
    float span = sum >= footprint ? sum : footprint;
    int nx = static_cast<int>(x + (span - footprint) / 2);
    // The far edges are moved by the distance rather than set to the new edge plus the size, as
    // the two can round differently in float. They must be moved before left and top are
    // overwritten, since the distance is taken from the old values.
    b.right = b.right + (static_cast<float>(nx) - b.left);
    b.bottom = b.bottom + (static_cast<float>(y) - b.top);
    b.left = static_cast<float>(nx);
    b.top = static_cast<float>(y);
    return span;
}

// Widens bounds by the subtree of box i. A removed box ends the walk, so its children do not count
// either, while a collapsed box's children do. includeSelf concerns only the box the walk starts
// from.
void ReferenceBounds(const std::vector<ReferenceBox>& boxes, int i, Bounds& bounds, bool includeSelf) {
    const ReferenceBox& b = boxes[i];
    if (b.removed) return;
    if (includeSelf) {
        bounds.minX = std::min(bounds.minX, b.left);
        bounds.maxX = std::max(bounds.maxX, b.right);
        bounds.minY = std::min(bounds.minY, b.top);
        bounds.maxY = std::max(bounds.maxY, b.bottom);
    }
    for (int c : b.children) ReferenceBounds(boxes, c, bounds, true);
}

TEST_F(LayoutTest, AgreesBitForBitWithAPlainRecursiveLayoutOnRandomTrees) {
    // A fixed seed, so a failing round can be run again with the same numbers.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        const int count = 50 + static_cast<int>(random() % 400);
        std::vector<NodeWindow*> windows;
        std::vector<ReferenceBox> boxes;
        for (int i = 0; i < count; ++i) {
            NodeWindow* parentBox = nullptr;
            int parentIndex = -1;
            // The first box is the root. For i = 10 a recent parent is one of 5 to 9; the limit of
            // min(i, 5) keeps the index from going below 0 for the first few boxes. A parent comes
            // before its child, so its entries in both vectors exist already.
            if (i > 0) {
                // Mostly recent parents, so the trees get deep as well as wide.
                parentIndex = random() % 3 ? i - 1 - static_cast<int>(random() % std::min(i, 5))
                                           : static_cast<int>(random() % i);
                parentBox = windows[parentIndex];
            }
            // Heights run from 15 to 45 in steps of about 5. Together with the fractional left
            // edges and the top of 7.1 they give values that float cannot hold exactly, which is
            // where a different order of operations would show.
            const float height = 15.0f * (1.0f + static_cast<float>(random() % 7) / 3.0f);
            const float width = height * static_cast<float>(1 + random() % 9) - static_cast<float>(random() % 2);
            NodeWindow* w = Box("n", width, parentBox);
            const float left = 0.3f * static_cast<float>(random() % 50);
            SetBox(w, left, left + width, 7.1f, 7.1f + height);
            w->collapsed = random() % 11 == 0;
            w->removed = random() % 13 == 0;
            windows.push_back(w);
            // The copy is read back from the window and not computed again, so both layouts start
            // from the same bits. It has to be taken before LayoutSubtree moves the boxes. The
            // type is qualified because the fixture's Box method hides its name.
            const quillo::Box& b = w->Box();
            boxes.push_back({b.left, b.right, b.top, b.bottom, w->collapsed, w->removed, {}});
            if (parentIndex >= 0) boxes[parentIndex].children.push_back(i);
        }
        const int x = static_cast<int>(random() % 1000) - 500, y = static_cast<int>(random() % 100);
        EXPECT_EQ(TreeLayout(*client).LayoutSubtree(windows[0], x, y), ReferenceLayout(boxes, 0, x, y)) << round;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(windows[i]->Box().left, boxes[i].left) << round << ":" << i;
            ASSERT_EQ(windows[i]->Box().right, boxes[i].right) << round << ":" << i;
            ASSERT_EQ(windows[i]->Box().top, boxes[i].top) << round << ":" << i;
            ASSERT_EQ(windows[i]->Box().bottom, boxes[i].bottom) << round << ":" << i;
        }
        // The bounds are taken over the boxes just placed. When the root is removed nothing is
        // counted, and both sides must keep the values a fresh Bounds starts with.
        for (bool includeSelf : {true, false}) {
            Bounds got, want;
            ViewTransform::SubtreeBounds(windows[0], got, includeSelf);
            ReferenceBounds(boxes, 0, want, includeSelf);
            EXPECT_EQ(got.minX, want.minX);
            EXPECT_EQ(got.maxX, want.maxX);
            EXPECT_EQ(got.minY, want.minY);
            EXPECT_EQ(got.maxY, want.maxY);
        }
    }
}

// The whole arrangement takes the diagram's extents as it places the boxes; they must be
// those a walk over the placed boxes measures, on random diagrams with collapsed and
// removed boxes (the root's among them), and after a zoom that maps them along.
TEST_F(LayoutTest, ArrangeAllKnowsTheExtentsAWalkMeasures) {
    std::mt19937 random(20270104);
    for (int round = 0; round < 12; ++round) {
        // The client goes before the scene is emptied, so it does not hold windows for nodes that
        // are being reset. The new one needs its handlers and its window again before it can build
        // and size the boxes.
        client.reset();
        scene().Reset();
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        OpenClientWindow();
        std::vector<HostNode*> nodes;
        const int count = 1 + static_cast<int>(random() % 300);
        for (int i = 0; i < count; ++i) {
            HostNode* parent = nodes.empty() || random() % 5 == 0 ? nullptr : nodes[random() % nodes.size()];
            // Names are one letter repeated 1 to 12 times, which gives boxes of many different
            // widths.
            nodes.push_back(Node(std::string(1 + random() % 12, static_cast<char>('a' + random() % 26)), parent));
        }
        client->BuildFromScene();
        const NodeList& all = client->AllNodes();
        // The flags are set on the built windows, root included, and before the arrangement that
        // has to take them into account. Every fourth round removes about a third of the boxes,
        // the others about one in 17.
        for (int i = 0; i < all.Count(); ++i) {
            all[i]->collapsed = random() % 7 == 0;
            all[i]->removed = random() % (round % 4 == 0 ? 3 : 17) == 0;
        }
        TreeLayout(*client).ArrangeAll(false, round % 2 == 0);
        // The arrangement must leave the extents current by itself; otherwise the values read
        // below would not be the ones it gathered while placing.
        ASSERT_TRUE(client->ExtentsCurrent()) << round;
        for (int step = 0; step < 2; ++step) {
            // Kept as a copy, because the walk below replaces the client's extents.
            const KnownExtents known = client->Extents();
            // Measured afresh by a walk.
            client->NoteGeometryChanged();
            // Only there to receive the result: the comparison uses what the walk leaves with the
            // client, which holds the walked and the hidden bounds separately.
            Bounds whole;
            ViewTransform(*client).DiagramExtents(whole, false);
            ASSERT_TRUE(client->ExtentsCurrent());
            const KnownExtents measured = client->Extents();
            for (const auto& [got, want] : {std::pair{known.walked, measured.walked}, std::pair{known.hidden, measured.hidden}}) {
                EXPECT_EQ(got.minX, want.minX) << round;
                EXPECT_EQ(got.maxX, want.maxX) << round;
                EXPECT_EQ(got.minY, want.minY) << round;
                EXPECT_EQ(got.maxY, want.maxY) << round;
            }
            // Prepares the second pass, which checks an arrangement started from a zoomed view.
            // The factor lies between 1 and 1 + 8/7, about 2.14.
            ViewTransform(*client).ZoomAbout(1.0f + static_cast<float>(random() % 9) / 7.0f, 31, 17);
            TreeLayout(*client).ArrangeAll(false);
        }
    }
}

}  // namespace
}  // namespace quillo::test
