// The diagram following the host's scene: link changes in either order, deletions and
// their undo, the deferred-work message, the impossible notifications the handler reports,
// each arrange code after creation and linking, the selection mirror, repaints, and the
// lifetime of node windows out of the diagram.
#include "PaintSupport.h"
#include "SyncFixture.h"

#include "base/Activity.h"
#include "base/TextCalls.h"
#include "hostcore/DependentLists.h"
#include "model/NodeWindowPool.h"
#include "sync/AutoArrange.h"
#include "shell/DumpNodeWindows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>

namespace quillo::test {
namespace {

using hostcore::UndoManager;

// Edits the host's scene and checks that the diagram's node windows follow: their parents, boxes,
// selection marks, repaints and lifetime. Each test makes nodes, has Build turn the scene into
// windows, then makes edits whose notifications reach the handler at once. Freeing a removed
// window can wait for the posted deferred message, so the tests call Pump at the exact point where
// that work is due. Scene, undo list, client and window pool are shared state, which is why counts
// are taken just before an edit and compared as differences. Whether undo recording is on decides
// if an edit leaves a record that keeps its window alive.
class LinkTest : public SyncTest {
protected:
    // root -> P -> (X, Y), root -> Q
    void MakeTwoParents() {
        p = Node("P");
        x = Node("X", p);
        y = Node("Y", p);
        q = Node("Q");
        Build();
    }
    HostNode *p = nullptr, *x = nullptr, *y = nullptr, *q = nullptr;
};

TEST_F(LinkTest, ALinkNotificationWithTheSameChildCountChangesNothing) {
    // Host and diagram both count two children under P, so the notification sent below finds no
    // difference to act on.
    MakeTwoParents();
    const std::vector<NodeWindow*> before = Children(Window(p));
    const std::vector<Box> boxes = AllBoxes();
    // Clears what building the diagram left to paint, so an update rectangle read after the
    // notification can come from that notification alone.
    Validate();
    Notify(p, REFMSG_NODE_LINK);
    EXPECT_EQ(Children(Window(p)), before);
    EXPECT_EQ(AllBoxes(), boxes);
    const RECT repainted = UpdateRect();
    EXPECT_TRUE(IsRectEmpty(&repainted)) << RectText(repainted);
}

TEST_F(LinkTest, ANewChildGetsAWindowAppendedLastAndARecordOnlyInsideAHold) {
    MakeTwoParents();
    const int records = LiveUndoRecords();
    scene().SetUndoRecording(false);  // no hold: nothing to record in
    HostNode* z = Node("Z", p);
    ASSERT_NE(Window(z), nullptr);
    EXPECT_EQ(Children(Window(p)), (std::vector<NodeWindow*>{Window(x), Window(y), Window(z)}));
    EXPECT_EQ(Window(z)->parent, Window(p));
    // The flat list of nodes gets the window at its end too. Other tests rely on this when they
    // drop the last box to compare the rest.
    EXPECT_EQ(client->AllNodes()[client->AllNodes().Count() - 1], Window(z));
    EXPECT_EQ(LiveUndoRecords(), records);
    scene().SetUndoRecording(true);  // each edit in a hold of its own
    HostNode* w = Node("W", p);
    EXPECT_EQ(Children(Window(p)).back(), Window(w));
    // Still measured from the count taken at the start: Z, made with recording off, added none,
    // and W added one.
    EXPECT_EQ(LiveUndoRecords(), records + 1);
}

// A move reported as detachment then attachment (the host's order) passes through the
// orphan state; reported the other way round, the new parent adopts the box first and the
// old parent's drop leaves it linked there.
TEST_F(LinkTest, MovesInEitherOrderEndWithTheRightChildren) {
    struct Case {
        const char* order;
        bool attachmentFirst;   // the old parent's (detachment's) notification held back
        const char* midParent;  // X's parent between the two notifications (null: none)
        bool midOrphan;
        size_t midChildrenOfP;  // P's children table between the two
    } cases[] = {
        {"detachment first", false, nullptr, true, 1},
        {"attachment first", true, "Q", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        scene().Reset();
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        HoldingBackHandler holding(sync);
        HandlerInFront inFront(*client, &messages, holding);
        OpenClientWindow(600, 400);
        MakeTwoParents();
        NodeWindow* wx = Window(x);
        holding.HoldBack(c.attachmentFirst ? Window(p) : Window(q));
        ASSERT_TRUE(scene().Link(x, q));
        ASSERT_EQ(holding.KeptCount(), 1u);
        EXPECT_EQ(wx->parent, c.midParent ? Window(scene().FindByName(c.midParent)) : nullptr);
        EXPECT_EQ(wx->orphan, c.midOrphan);
        EXPECT_EQ(Children(Window(p)).size(), c.midChildrenOfP);
        holding.Release();
        EXPECT_EQ(wx->parent, Window(q));
        EXPECT_FALSE(wx->orphan);
        EXPECT_EQ(Children(Window(p)), (std::vector<NodeWindow*>{Window(y)}));
        EXPECT_EQ(Children(Window(q)), (std::vector<NodeWindow*>{wx}));
        EXPECT_EQ(Window(x), wx);
    }
}

// One notification that finds a removed window and then a new child: the same window comes
// back, placed beside its parent's subtree only while Auto Arrange is on, and the scan goes
// on to the new child; the count grew by two, which is reported.
TEST_F(LinkTest, AnUndoneDeletionBringsBackTheSameWindowAndTheScanGoesOn) {
    struct Case {
        const char* what;
        bool autoArrange;
        // Where the window comes back, from its box when removed and its parent's subtree.
        Box (*expected)(const Box& removed, const Bounds& subtree);
    } cases[] = {
        {"auto arrange: beside the parent's subtree", true,
         [](const Box& removed, const Bounds& subtree) {
             return Box{subtree.maxX + 15.0f, subtree.maxX + 15.0f + removed.Width(), subtree.minY + 75.0f,
                        subtree.minY + 75.0f + removed.Height()};
         }},
        {"no auto arrange: where it was", false, [](const Box& removed, const Bounds&) { return removed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Reset();
        UndoManager::Get().Clear();
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        HoldingBackHandler holding(sync);
        HandlerInFront inFront(*client, &messages, holding);
        OpenClientWindow(600, 400);
        MakeTwoParents();
        client->autoArrange = c.autoArrange;
        NodeWindow* wx = Window(x);
        scene().DeleteNode(x);
        ASSERT_TRUE(wx->removed);
        EXPECT_EQ(Children(Window(p)), (std::vector<NodeWindow*>{Window(y)}));
        const Box removedBox = BoxOf(wx);
        Bounds subtree;
        ViewTransform::SubtreeBounds(Window(p), subtree, true);

        holding.HoldBack(Window(p));
        ASSERT_TRUE(UndoManager::Get().Undo());
        HostNode* z = Node("Z", p);
        ResetAssertCount();
        holding.Release();
        EXPECT_EQ(AssertCount(), 1) << "line 832 for the count that grew by two";
        EXPECT_EQ(Window(x), wx) << "the very same window";
        EXPECT_FALSE(wx->removed);
        EXPECT_EQ(wx->parent, Window(p));
        EXPECT_TRUE(client->AllNodes().Contains(wx));
        ASSERT_NE(Window(z), nullptr) << "the scan went on past the returning window";
        EXPECT_EQ(Children(Window(p)), (std::vector<NodeWindow*>{Window(y), wx, Window(z)}));
        EXPECT_EQ(BoxOf(wx), c.expected(removedBox, subtree));
    }
}

TEST_F(LinkTest, ImpossibleNotificationsAreReportedAndChangeNothing) {
    MakeTwoParents();
    {
        SCOPED_TRACE("a second deletion of a deleted node: line 498");
        scene().DeleteNode(y);
        const int listed = client->AllNodes().Count();
        ResetAssertCount();
        Notify(y, REFMSG_TARGET_DELETED);
        EXPECT_EQ(AssertCount(), 1);
        EXPECT_EQ(client->AllNodes().Count(), listed);
    }
    {
        SCOPED_TRACE("a linked window without its reference adopted: line 861");
        NodeWindow* wx = Window(x);
        wx->SetNodeRef(nullptr);
        ResetAssertCount();
        ASSERT_TRUE(scene().Link(x, q));
        EXPECT_EQ(AssertCount(), 1);
        EXPECT_EQ(wx->NodeRef(), x);
        EXPECT_EQ(wx->parent, Window(q));
    }
}

TEST_F(LinkTest, AChildCountShrunkByTwoIsReportedAndDropsOneChildPerNotification) {
    HoldingBackHandler holding(sync);
    HandlerInFront inFront(*client, &messages, holding);
    MakeTwoParents();
    holding.HoldBack(Window(p));
    scene().DeleteNode(x);
    scene().DeleteNode(y);
    ResetAssertCount();
    holding.Release();
    EXPECT_EQ(AssertCount(), 1) << "line 888 for the first of the two";
    EXPECT_TRUE(Children(Window(p)).empty());
}

// ---------------------------------------------------------------- deletions

TEST_F(SyncTest, DeletionsOutsideAHoldPostOneMessageForAllTheirWindows) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    HostNode* c = Node("C");
    Node("D");
    Build();
    const size_t live = NodeWindowPool::LiveCount();
    // Empties the queue first, so the message counted below was posted by the deletions.
    Pump();
    scene().SetUndoRecording(false);
    for (HostNode* n : {a, b, c}) scene().DeleteNode(n);
    EXPECT_EQ(DeferredMessagesWaiting(), 1);
    EXPECT_EQ(sync.QueuedWindows(), 3u);
    // The root's window and D's. The three deleted ones leave the list at once, although they are
    // freed later.
    EXPECT_EQ(client->AllNodes().Count(), 2);
    Pump();
    // Deleted without a record, the nodes are gone, and so are their windows.
    EXPECT_EQ(sync.QueuedWindows(), 0u);
    EXPECT_EQ(NodeWindowPool::LiveCount(), live - 3);
    EXPECT_TRUE(Removed().empty());
}

TEST_F(SyncTest, ADeletionInsideAHoldPostsNothingAndKeepsItsWindowForUndo) {
    HostNode* a = Node("A");
    Build();
    Pump();
    NodeWindow* wa = Window(a);
    scene().DeleteNode(a);
    EXPECT_EQ(DeferredMessagesWaiting(), 0);
    EXPECT_EQ(sync.QueuedWindows(), 0u);
    EXPECT_EQ(Removed(), (std::vector<NodeWindow*>{wa}));
    EXPECT_TRUE(wa->removed);
    EXPECT_EQ(wa->NodeRef(), nullptr);
}

TEST_F(SyncTest, AWindowHandedOverInsideAHoldIsFreedWithItsRecord) {
    HostNode* a = Node("A");
    Build();
    Pump();
    const size_t live = NodeWindowPool::LiveCount();
    const int records = LiveUndoRecords();
    scene().SetUndoRecording(false);
    scene().DeleteNode(a);
    // The deletion ran without a hold and queued its window. Opening the hold before pumping makes
    // the deferred work run inside it, where it hands the window to an undo record instead of
    // freeing it.
    theHold.Begin();
    Pump();
    EXPECT_EQ(LiveUndoRecords(), records + 1) << "a NodeDeleteRestore";
    theHold.Accept("handed over");
    EXPECT_EQ(NodeWindowPool::LiveCount(), live) << "kept while the record names it";
    ASSERT_TRUE(UndoManager::Get().Undo());
    ASSERT_TRUE(UndoManager::Get().Redo());  // its undo and redo do nothing
    // Clearing destroys the record, and the window goes with it straight away: the count below
    // drops by one with no further Pump.
    UndoManager::Get().Clear();
    EXPECT_EQ(LiveUndoRecords(), records);
    EXPECT_EQ(NodeWindowPool::LiveCount(), live - 1);
}

// ---------------------------------------------------------------- arrangement

class ArrangeTest : public SyncTest {
protected:
    // root -> A -> (A1, A2), root -> B -> B1
    void SetUp() override {
        SyncTest::SetUp();
        a = Node("A");
        a1 = Node("A1", a);
        a2 = Node("A2", a);
        b = Node("B");
        b1 = Node("B1", b);
        Build();
    }

    // Boxes come back in the order the nodes are given, so the expected lists must use that same
    // order.
    std::vector<Box> BoxesOf(std::initializer_list<HostNode*> nodes) const {
        std::vector<Box> boxes;
        for (HostNode* n : nodes) boxes.push_back(BoxOf(Window(n)));
        return boxes;
    }

    // Arranging again by the same rule moves nothing: what the code did is that rule.
    void ExpectArrangedInPlace(NodeWindow* top) {
        const std::vector<Box> arranged = AllBoxes();
        TreeLayout(*client).ArrangeSubtree(top);
        EXPECT_EQ(AllBoxes(), arranged);
    }

    void ExpectArrangedAll() {
        const std::vector<Box> arranged = AllBoxes();
        TreeLayout(*client).ArrangeAll(false);
        EXPECT_EQ(AllBoxes(), arranged);
    }

    HostNode *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr, *b1 = nullptr;
};

TEST_F(ArrangeTest, CreationArrangesByItsCode) {
    const std::vector<Box> before = AllBoxes();
    const Box parentBox = BoxOf(Window(a1));
    const int codes[] = {ARRANGE_OFF, ARRANGE_NODE, ARRANGE_PARENT, ARRANGE_TREE, ARRANGE_ALL, 7};
    for (int code : codes) {
        SCOPED_TRACE("createArrange " + std::to_string(code));
        TreeLayout(*client).ArrangeAll(false);
        ASSERT_EQ(AllBoxes(), before);
        client->createArrange = code;
        HostNode* n = Node("New" + std::to_string(code), a1);
        NodeWindow* wn = Window(n);
        ASSERT_NE(wn, nullptr);
        std::vector<Box> others = AllBoxes();
        others.pop_back();
        switch (code) {
            case ARRANGE_NODE:
                EXPECT_EQ(others, before) << "no other box moves";
                EXPECT_EQ(wn->Box().left, parentBox.right + 15.0f);
                EXPECT_EQ(wn->Box().top, parentBox.top + 75.0f);
                EXPECT_EQ(wn->Box().bottom - wn->Box().top, 15.0f);
                break;
            case ARRANGE_PARENT:
                EXPECT_EQ(BoxesOf({a, a1, a2}), (std::vector<Box>{before[1], before[2], before[3]}));
                EXPECT_EQ(wn->Box().Width(), parentBox.Width()) << "the parent's box, not yet fitted";
                EXPECT_EQ(wn->Box().top, Window(a1)->Box().top + 75.0f);
                ExpectArrangedInPlace(Window(a1));
                break;
            case ARRANGE_TREE:
                EXPECT_EQ(wn->Box().top, Window(a1)->Box().top + 75.0f);
                ExpectArrangedInPlace(Window(a));
                break;
            case ARRANGE_ALL:
                ExpectArrangedAll();
                break;
            default:
                EXPECT_EQ(others, before) << "nothing moves";
                EXPECT_EQ(BoxOf(wn), (Box{0, 40, 0, 15})) << "the box it was made with";
                break;
        }
        // The other hierarchy keeps its boxes unless everything was arranged.
        if (code != ARRANGE_ALL) {
            EXPECT_EQ(BoxesOf({b, b1}), (std::vector<Box>{before[4], before[5]}));
        }
        scene().SetUndoRecording(false);
        scene().DeleteNode(n);
        scene().SetUndoRecording(true);
        Pump();
    }
}

TEST_F(ArrangeTest, LinkingArrangesByItsCode) {
    struct Case {
        int code;
        bool toRoot;
    };
    const Case cases[] = {{ARRANGE_OFF, false},    {ARRANGE_NODE, false}, {ARRANGE_NODE, true},
                          {ARRANGE_PARENT, false}, {ARRANGE_PARENT, true}, {ARRANGE_TREE, false},
                          {ARRANGE_TREE, true},    {ARRANGE_ALL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("linkArrange " + std::to_string(c.code) + (c.toRoot ? " to the root" : ""));
        ASSERT_TRUE(scene().Link(b1, b));
        TreeLayout(*client).ArrangeAll(false);
        const std::vector<Box> before = AllBoxes();
        const Bounds a1Subtree = [&] {
            Bounds s;
            ViewTransform::SubtreeBounds(Window(a1), s, true);
            return s;
        }();
        client->linkArrange = c.code;
        if (c.toRoot)
            scene().Unlink(b1);
        else
            ASSERT_TRUE(scene().Link(b1, a1));
        NodeWindow* moved = Window(b1);
        switch (c.code) {
            case ARRANGE_NODE:
                if (c.toRoot) {
                    EXPECT_EQ(AllBoxes(), before) << "an unlinked box stays where it is";
                } else {
                    EXPECT_EQ(moved->Box().left, a1Subtree.maxX + 15.0f);
                    EXPECT_EQ(moved->Box().top, a1Subtree.minY + 75.0f);
                }
                break;
            case ARRANGE_PARENT:
                ExpectArrangedInPlace(c.toRoot ? client->RootWindow() : Window(a1));
                break;
            case ARRANGE_TREE:
                // Linked to the root, the box heads its own top-level hierarchy.
                ExpectArrangedInPlace(c.toRoot ? moved : Window(a));
                if (!c.toRoot) {
                    EXPECT_EQ(BoxOf(Window(b)), before[4]) << "another hierarchy keeps its boxes";
                }
                break;
            case ARRANGE_ALL:
                ExpectArrangedAll();
                break;
            default:
                EXPECT_EQ(AllBoxes(), before) << "nothing moves";
                break;
        }
    }
}

TEST_F(ArrangeTest, TheDebugCheckFindsAnOwedArrangementThatLeavesOtherBoxes) {
    // Deleting A moves its children to the root, one arrangement of the root's tree each:
    // put off, and owed.
    scene().DeleteNode(a);
    // Behind the owed layout's back, a box it will place grows.
    NodeWindow* wb = Window(b);
    {
        BoxOwnerScope owner;
        Box wider = wb->Box();
        wider.right += 20.0f;
        wb->SetBox(wider);
    }
    const long long before = DeferredArrangement::Mismatches();
    client->SettleBoxes();
    EXPECT_EQ(DeferredArrangement::Mismatches(), before + 1);
    mismatchesAtStart = DeferredArrangement::Mismatches();

    // Untouched, the same burst pays what the per-event arrangement gives.
    ASSERT_TRUE(scene().Link(a1, b));
    ASSERT_TRUE(scene().Link(a2, b));
    scene().DeleteNode(b);
    client->SettleBoxes();
    EXPECT_EQ(DeferredArrangement::Mismatches(), mismatchesAtStart);
}

TEST_F(ArrangeTest, TheTopBoxIsTheTopLevelBoxHoldingTheWindow) {
    EXPECT_EQ(AutoArrange::FindTopBox(client->RootWindow()), client->RootWindow());
    EXPECT_EQ(AutoArrange::FindTopBox(Window(a)), Window(a));
    EXPECT_EQ(AutoArrange::FindTopBox(Window(a2)), Window(a));
    // The search climbs the parent links and must reach the root's window to name a top box. From
    // A2 it now climbs to A and then finds no parent, so the answer is null.
    Window(a)->parent = nullptr;  // a chain that ends before the root's window
    EXPECT_EQ(AutoArrange::FindTopBox(Window(a2)), nullptr);
    // The link is put back so that the tree is whole again when the fixture tears down.
    Window(a)->parent = client->RootWindow();
}

// The reference DC kept for a burst measures labels as the text-extent call does in the
// client window's own DC with the reference font, whichever way it takes (the wide call for
// a label outside ASCII: base/TextCalls.h).
TEST_F(SyncTest, TheKeptReferenceMeasureGivesTheExtentsOfTheTextCall) {
    ReferenceMeasure measure(client->ClientWindow());
    ASSERT_NE(measure.get(), nullptr);
    WindowDc dc(client->ClientWindow());
    Font font = CreateReferenceFont();
    SelectGuard selected(dc.get(), font.get());
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string labels[] = {"", "Box01", "Node012345", "Teapot Lid", "Caf\xe9", "Caf\u00e9 \u4e2d\u56fd",
                                  "tab\tin", "{[|]}~", every, std::string(300, 'W')};
    for (const std::string& label : labels) {
        const SIZE expected = TextExtent(dc.get(), label.c_str(), static_cast<int>(label.size()));
        const SIZE got = measure.Measurer().Measure(label.c_str(), static_cast<int>(label.size()));
        EXPECT_EQ(got.cx, expected.cx) << label;
        EXPECT_EQ(got.cy, expected.cy) << label;
    }
}

// ---------------------------------------------------------------- selection

TEST_F(SyncTest, TheSelectionMirrorFollowsTheHostOnlyWhileAutoSyncIsOn) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    Build();
    scene().Select({a}, true);
    EXPECT_FALSE(Window(a)->selected) << "AutoSync is off";
    client->autoSync = true;
    scene().Select({b}, true);
    EXPECT_TRUE(Window(b)->selected);
    // Position 0 although the host already has two nodes selected: A was selected before AutoSync
    // was on, and turning it on does not catch up.
    EXPECT_EQ(client->IndexInSelection(Window(b)), 0);
    EXPECT_EQ(scene().Selection(), (std::vector<HostNode*>{a, b})) << "nothing passed back";
    scene().Select({b}, false);
    EXPECT_FALSE(Window(b)->selected);
    EXPECT_EQ(client->Selection().Count(), 0);
}

TEST_F(SyncTest, AnUndoneDeletionOfASelectedNodeComesBackSelected) {
    HostNode* a = Node("A");
    Build();
    client->autoSync = true;
    scene().Select({a}, true);
    NodeWindow* wa = Window(a);
    ASSERT_TRUE(wa->selected);
    scene().DeleteNode(a);
    EXPECT_EQ(client->Selection().Count(), 0);
    ASSERT_TRUE(UndoManager::Get().Undo());
    EXPECT_TRUE(a->IsSelected()) << "the host gives the selection back";
    EXPECT_EQ(Window(a), wa);
    EXPECT_TRUE(wa->selected);
    EXPECT_EQ(client->IndexInSelection(wa), 0);
    // Deletes the node again. No message is pumped afterwards and the record is still on the undo
    // list, so the window is not yet freed and its mark can be read below.
    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_EQ(client->Selection().Count(), 0);
    EXPECT_FALSE(wa->selected) << "out of the selection, no mark";
}

TEST_F(SyncTest, HidingOrFreezingANodeDeselectsIt) {
    struct Case {
        const char* what;
        void (hostcore::Scene::*change)(HostNode*, bool);
    } cases[] = {{"hide", &hostcore::Scene::SetHidden}, {"freeze", &hostcore::Scene::SetFrozen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().Reset();
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        OpenClientWindow(600, 400);
        HostNode* a = Node("A");
        Build();
        client->autoSync = true;
        scene().Select({a}, true);
        ASSERT_TRUE(Window(a)->selected);
        (scene().*c.change)(a, true);
        EXPECT_FALSE(a->IsSelected());
        EXPECT_FALSE(Window(a)->selected);
        EXPECT_EQ(client->Selection().Count(), 0);
    }
}

// ---------------------------------------------------------------- repaints

TEST_F(SyncTest, ANameChangeRepaintsTheWindowAndAnyOtherChangeOnlyTheBox) {
    HostNode* a = Node("A");
    Build();
    RECT whole;
    GetClientRect(client->ClientWindow(), &whole);
    Validate();
    scene().Rename(a, "Renamed");
    EXPECT_TRUE(SameRect(UpdateRect(), whole)) << RectText(UpdateRect());
    Validate();
    scene().SetWireColor(a, RGB(1, 2, 3));
    const RECT r = UpdateRect();
    EXPECT_FALSE(SameRect(r, whole));
    // The box as the window clips it (a paint may have widened it past the left edge).
    const NodeWindow* wa = Window(a);
    EXPECT_LE(r.left, std::max<LONG>(0, static_cast<LONG>(wa->Box().left)));
    EXPECT_GE(r.right, std::min<LONG>(whole.right, static_cast<LONG>(wa->Box().right)));
}

// The pixels a box covers, its edges truncated.
RECT PixelsOf(const quillo::Box& b) {
    return RECT{static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right), static_cast<int>(b.bottom)};
}

// With AutoArrange on and the event's arrange code Off nothing is arranged, and nothing
// would repaint the window: a box that joins the diagram (made, or adopted by a new
// parent) is repainted where it is, a box and line that leave it where they were.
TEST_F(LinkTest, BoxesJoiningOrLeavingTheDiagramAreRepaintedWhenNothingIsArranged) {
    MakeTwoParents();
    client->createArrange = client->linkArrange = client->deleteArrange = ARRANGE_OFF;
    ASSERT_TRUE(client->autoArrange);
    auto lineRect = [](const NodeWindow* a, const NodeWindow* b) {
        const Bounds line = LineBounds(a->Box(), b->Box(), 0.0f);
        return RECT{static_cast<int>(line.minX) - kLineRepaintReach, static_cast<int>(line.minY) - kLineRepaintReach,
                    static_cast<int>(line.maxX) + kLineRepaintReach, static_cast<int>(line.maxY) + kLineRepaintReach};
    };
    auto boxRect = [](const NodeWindow* w) { return PixelsOf(w->Box()); };

    Validate();
    HostNode* z = Node("Z", p);
    EXPECT_TRUE(Repaints(boxRect(Window(z)))) << "a new box";

    Validate();
    const RECT oldLine = lineRect(Window(x), Window(p));
    ASSERT_TRUE(scene().Link(x, q));
    EXPECT_TRUE(Repaints(boxRect(Window(x)))) << "the adopted box";
    EXPECT_TRUE(Repaints(oldLine)) << "its line to the parent it left";

    Validate();
    const RECT deleted = boxRect(Window(y));
    scene().DeleteNode(y);
    EXPECT_TRUE(Repaints(deleted)) << "a deleted box";
}

TEST_F(SyncTest, ManyBoxesChangedBetweenTwoPaintsRepaintTheWholeWindowOnce) {
    for (int i = 0; i < 100; ++i) Node("N" + std::to_string(i));
    Build();
    Validate();
    RECT whole;
    GetClientRect(client->ClientWindow(), &whole);
    scene().SetUndoRecording(false);
    for (HostNode* n : scene().PreOrder())
        if (n != scene().Root()) scene().SetWireColor(n, RGB(9, 9, 9));
    // Looks only at what waits to be painted after the last change, so the test does not fix how
    // many changed boxes bring on the full repaint.
    EXPECT_TRUE(SameRect(UpdateRect(), whole)) << RectText(UpdateRect());
}

// ---------------------------------------------------------------- lifetime

// A window named by a record and the pending deferred-work message is freed once, when
// the last of the two lets go of it, whichever that is.
TEST_F(SyncTest, AWindowNamedByARecordAndThePendingMessageIsFreedOnce) {
    const auto deliverTheMessage = [this] { Pump(); };
    const auto dropTheRecord = [] { UndoManager::Get().Clear(); };
    struct Case {
        const char* order;
        std::function<void()> firstGoes;   // the first of the two lets go
        const char* stillHeldBy;           // what still holds the window then
        std::function<void()> thenAfter;   // anything left before the last deferred work
    } cases[] = {
        {"message first", deliverTheMessage, "the record still names it", dropTheRecord},
        {"record first", dropTheRecord, "the message is still to come", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        Node("N");
        if (client->AllNodes().Empty()) Build();
        Pump();
        const size_t live = NodeWindowPool::LiveCount();
        ASSERT_TRUE(UndoManager::Get().Undo());  // the creation undone, outside any hold
        EXPECT_EQ(sync.QueuedWindows(), 1u);
        c.firstGoes();
        EXPECT_EQ(NodeWindowPool::LiveCount(), live) << c.stillHeldBy;
        c.thenAfter();
        // The node went with the record; its window goes at the next deferred work.
        Pump();
        EXPECT_EQ(NodeWindowPool::LiveCount(), live - 1);
        EXPECT_EQ(client->Handles().LiveCount(), NodeWindowPool::LiveCount());
    }
}

// Two records name the same window: the creation's (its undo took the window out) and the
// handing over of its deletion; the window is freed when the second goes.
TEST_F(SyncTest, AWindowNamedByTwoRecordsIsFreedWhenBothHaveGone) {
    Build();
    Pump();
    // The scene is empty here, so this counts the root's window alone and N's window shows up
    // below as one more.
    const size_t live = NodeWindowPool::LiveCount();
    const int records = LiveUndoRecords();
    Node("N");
    ASSERT_TRUE(UndoManager::Get().Undo());
    theHold.Begin();
    Pump();  // handed over inside a hold
    // One record for the creation, although it is undone, and one for the handing over.
    EXPECT_EQ(LiveUndoRecords(), records + 2);
    theHold.Accept("handed over");  // cuts off the creation's redo, its record goes
    EXPECT_EQ(LiveUndoRecords(), records + 1);
    EXPECT_EQ(NodeWindowPool::LiveCount(), live + 1);
    UndoManager::Get().Clear();
    EXPECT_EQ(LiveUndoRecords(), records);
    EXPECT_EQ(NodeWindowPool::LiveCount(), live);
}

TEST_F(SyncTest, RecordsOutlivingTheViewTouchNothingWhateverTheHostDoes) {
    HostNode* a = Node("A");
    Build();
    Node("B", a);
    Node("C", a);
    ASSERT_TRUE(UndoManager::Get().Undo());  // C's record now undone, B's still done
    const size_t records = static_cast<size_t>(LiveUndoRecords());
    EXPECT_GE(records, 2u);
    // Destroys the view while records still name its windows. The pool must be empty at once, so
    // from here on a record that followed its window would read freed memory.
    client.reset();
    EXPECT_EQ(NodeWindowPool::LiveCount(), 0u);
    // Walks the leftover records in both directions: C is redone, C is undone, then B is undone,
    // all with no diagram to update.
    ASSERT_TRUE(UndoManager::Get().Redo());
    ASSERT_TRUE(UndoManager::Get().Undo());
    ASSERT_TRUE(UndoManager::Get().Undo());
    theHold.Begin();
    Node("D", a);
    // Cancelling rolls back D's creation, which takes the record through its undo from an open
    // hold as well.
    theHold.Cancel();
    UndoManager::Get().Clear();
    scene().Reset();
    EXPECT_EQ(LiveUndoRecords(), 0);
    // A leftover dependent on the root would mean that something of the destroyed view was still
    // attached to the scene.
    EXPECT_EQ(hostcore::DependentCount(*scene().Root()), 0);
}

TEST_F(SyncTest, WindowsOfNodesTheHostFreedNeverTouchThemAndAreFreed) {
    for (int i = 0; i < 5; ++i) Node("N" + std::to_string(i), i ? scene().FindByName("N0") : nullptr);
    Build();
    Pump();
    // Collected before the reset, because a window is looked up through its node and the nodes are
    // about to go.
    std::vector<NodeWindow*> windows;
    for (HostNode* n : scene().PreOrder())
        if (n != scene().Root()) windows.push_back(Window(n));
    scene().Reset();
    // The windows can still be read here: the reset has taken them out of the diagram, but they
    // are freed in the deferred work that Pump runs below.
    for (NodeWindow* w : windows) {
        EXPECT_TRUE(w->nodeGone);
        EXPECT_EQ(w->node, nullptr);
    }
    EXPECT_EQ(client->AllNodes().Count(), 1);
    Pump();
    EXPECT_EQ(NodeWindowPool::LiveCount(), 1u);
    EXPECT_TRUE(Removed().empty());
}

// ---------------------------------------------------------------- the dump

// An orphan (its old parent has let go of it, no new parent has taken it yet) is in no
// children table, so no pass of the paint reaches it: its box is not drawn at all.
TEST_F(SyncTest, AnOrphansBoxIsNotDrawn) {
    HostNode* a = Node("A");
    HostNode* c = Node("C", a);
    Build();
    HoldingBackHandler holding(sync);
    HandlerInFront inFront(*client, &messages, holding);
    holding.HoldBack(Window(a)->parent);  // the root's window: C stays an orphan
    scene().Unlink(c);
    const NodeWindow* orphan = Window(c);
    ASSERT_TRUE(orphan->orphan);
    Canvas canvas(600, 400);
    PAINTSTRUCT paint{};
    paint.hdc = canvas.dc();
    paint.fErase = TRUE;
    paint.rcPaint = RECT{0, 0, 600, 400};
    messages.Painter().Paint(*client, canvas.dc(), paint);
    const RECT box = PixelsOf(orphan->Box());
    EXPECT_EQ(canvas.Count(box, kBackground), (box.right - box.left) * (box.bottom - box.top)) << RectText(box);
    const RECT drawn = PixelsOf(Window(a)->Box());
    EXPECT_EQ(canvas.Count(drawn, kBackground), 0) << "A's box is drawn";
    holding.Release();
}

TEST_F(SyncTest, TheDumpShowsRemovedAndOrphanWindowsWithTheirFlags) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    HostNode* c = Node("C", a);
    Build();
    HoldingBackHandler holding(sync);
    HandlerInFront inFront(*client, &messages, holding);
    scene().DeleteNode(b);
    holding.HoldBack(Window(a)->parent);  // the root's window: C stays an orphan
    scene().Unlink(c);
    std::string log;
    SetDebugPrintSink([](const char* text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    DumpNodeWindows(*client);
    SetDebugPrintSink(nullptr, nullptr);
    holding.Release();

    EXPECT_NE(log.find("\n\tRemoved"), std::string::npos);
    EXPECT_NE(log.find("\n\tOrphan"), std::string::npos);
    const size_t at = log.find(QUILLO_VIEW_JSON_MARKER);
    ASSERT_NE(at, std::string::npos);
    const size_t start = at + std::string(QUILLO_VIEW_JSON_MARKER).size();
    const nlohmann::json view = nlohmann::json::parse(log.substr(start, log.find('\n', start) - start));
    ASSERT_EQ(view["removed"].size(), 1u);
    EXPECT_EQ(view["removed"][0]["name"], "B");
    EXPECT_EQ(view["removed"][0]["removed"], true);
    EXPECT_EQ(view["liveWindows"], 4);
    bool orphanListed = false;
    for (const auto& w : view["allNodes"])
        if (w["name"] == "C") orphanListed = w["orphan"] == true && w["parent"].is_null();
    EXPECT_TRUE(orphanListed);
}

}  // namespace
}  // namespace quillo::test
