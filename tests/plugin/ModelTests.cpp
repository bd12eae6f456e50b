// The diagram model: building from the scene, the NodeAppData chunk and its handles,
// references, membership and repaint of one box, node categories, the selection table,
// the creation record and the client's teardown.
#include "hostcore/DependentLists.h"
#include "PluginFixture.h"

#include "model/NodeWindowPool.h"
#include "sync/UndoRecords.h"

#include <commctrl.h>

#include <cstring>
#include <set>

namespace quillo::test {
namespace {

// Checks how boxes of the diagram are made from host nodes, found again, listed, repainted and
// freed. Tests set up host nodes, usually call Build, then look at the client's two tables,
// AllNodes and Selection, and at the windows in them. The link from a node back to its window is a
// small data chunk on the node, holding a magic and a handle, which the helper here reads raw.
// Repaint tests empty the pending update region first, so that what is read afterwards comes from
// the call under test. Undo tests share the host's hold and undo stack, so the order of Begin,
// Accept, Undo and Redo matters.
NodeAppData ChunkOf(HostNode* node) {
    AppDataChunk* chunk = node->GetAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID);
    // A missing chunk, or one of another length, comes back as zeros. Drawn magics and the handles
    // given out are non-zero, so this can't pass for a real stamp.
    NodeAppData d{0, 0};
    if (chunk && chunk->length == sizeof d) std::memcpy(&d, chunk->data, sizeof d);
    return d;
}

class ModelTest : public PluginTest {};

// Pre-order means a node comes before its children and a whole branch before the next sibling:
// root, A, B, C, then D, although D is a sibling of A.
TEST_F(ModelTest, BuildsOneWindowPerNodeInPreOrder) {
    HostNode* a = Node("A");
    HostNode* b = Node("B", a);
    HostNode* c = Node("C", a);
    HostNode* d = Node("D");
    OpenClientWindow();
    Build();

    // A wrong count has to stop the test here, since the loop below indexes five entries.
    ASSERT_EQ(client->AllNodes().Count(), 5);
    HostNode* order[] = {scene().Root(), a, b, c, d};
    for (int i = 0; i < 5; ++i) {
        NodeWindow* w = client->AllNodes()[i];
        EXPECT_EQ(w->node, order[i]) << i;
        EXPECT_EQ(w->NodeRef(), order[i]) << i;
        EXPECT_EQ(Window(order[i]), w) << i;
    }
    NodeWindow* wa = Window(a);
    ASSERT_EQ(wa->children.Count(), 2);
    EXPECT_EQ(wa->children[0], Window(b));
    EXPECT_EQ(wa->children[1], Window(c));
    EXPECT_EQ(Window(b)->parent, wa);
    EXPECT_EQ(client->AllNodes()[0]->parent, nullptr);
    // D was made without a parent, so it hangs under the root's window; the root's own window is
    // the one with a null parent.
    EXPECT_EQ(Window(d)->parent, client->AllNodes()[0]);
    // Built and arranged: depth k has its top at 75k.
    EXPECT_EQ(Window(a)->Box().top, 75.0f);
    // B is two levels below the root, so its top is 2 * 75 = 150.
    EXPECT_EQ(Window(b)->Box().top, 150.0f);
}

TEST_F(ModelTest, SceneWithOnlyItsRootGivesOneWindow) {
    OpenClientWindow();
    Build();
    ASSERT_EQ(client->AllNodes().Count(), 1);
    EXPECT_EQ(client->AllNodes()[0]->NodeCategory(), 0);
    EXPECT_EQ(client->AllNodes()[0]->Box().left, 0.0f);
    EXPECT_EQ(client->AllNodes()[0]->Box().top, 0.0f);
}

TEST_F(ModelTest, ChunkCarriesMagicAndAHandleOfThisView) {
    HostNode* a = Node("A");
    Build();
    NodeAppData d = ChunkOf(a);
    EXPECT_EQ(d.magic, CurrentQuilloMagic());
    EXPECT_NE(d.handle, 0u);
    // The handle in the chunk is not a pointer: the client's handle table turns it into the
    // window.
    EXPECT_EQ(client->Handles().Resolve(d.handle), Window(a));
    AppDataChunk* chunk = a->GetAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID);
    ASSERT_NE(chunk, nullptr);
    // Two 32-bit fields, the magic and the handle; ChunkOf and the blocks built by hand in the
    // next test rely on this size.
    EXPECT_EQ(chunk->length, 8u);
}

// The lookup has to fail quietly at each stage: no node, no chunk, a foreign magic, and a right
// magic with an unknown handle.
TEST_F(ModelTest, FindNodeWindowYieldsNullWithoutAValidChunk) {
    HostNode* bare = Node("Bare");
    EXPECT_EQ(client->FindNodeWindow(nullptr), nullptr);
    EXPECT_EQ(client->FindNodeWindow(bare), nullptr);
    // A chunk under another magic.
    auto* block = static_cast<NodeAppData*>(malloc(sizeof(NodeAppData)));
    *block = NodeAppData{CurrentQuilloMagic() + 1, 1};
    // The block comes from malloc and is handed over to the node; the test doesn't free it.
    bare->AddAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID, 8, block);
    EXPECT_EQ(client->FindNodeWindow(bare), nullptr);
    // The current magic with a handle this view never gave out.
    block = static_cast<NodeAppData*>(malloc(sizeof(NodeAppData)));
    *block = NodeAppData{CurrentQuilloMagic(), 0x7777701};
    // The magic matches this time, so the handle alone must make the lookup fail.
    bare->AddAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID, 8, block);
    EXPECT_EQ(client->FindNodeWindow(bare), nullptr);
}

// Chunks live on the nodes and so outlast the client that wrote them. The magic tells the stamps
// of one view from those of the next.
TEST_F(ModelTest, StaleChunksOfAnEarlierViewAreOverwrittenNotBelieved) {
    HostNode* a = Node("A");
    HostNode* b = Node("B", a);
    Build();
    const unsigned int oldMagic = CurrentQuilloMagic();
    // Kept to show later that restamping replaces the chunk and doesn't add a second one beside
    // it.
    const int chunksBefore = a->AppDataChunkCount();
    // "Close", then a new view; its handles start afresh, so the old ones would collide.
    client.reset();
    EXPECT_EQ(ChunkOf(a).magic, oldMagic);
    // The new magic must be drawn before the new client looks anything up. With the old one still
    // current, an old handle could resolve to an unrelated window of the new view.
    DrawQuilloMagic();
    EXPECT_NE(CurrentQuilloMagic(), oldMagic);
    client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
    // The new client has built nothing yet, so a window found here could come only from trusting
    // the old stamp.
    EXPECT_EQ(Window(a), nullptr);
    EXPECT_EQ(Window(b), nullptr);

    ResetAssertCount();
    Build();
    // A stale stamp is an expected state, unlike a second window for a node with a live one, which
    // asserts.
    EXPECT_EQ(AssertCount(), 0);
    EXPECT_EQ(a->AppDataChunkCount(), chunksBefore);
    EXPECT_EQ(ChunkOf(a).magic, CurrentQuilloMagic());
    EXPECT_EQ(Window(a), client->AllNodes()[1]);
    EXPECT_EQ(Window(b), client->AllNodes()[2]);
}

TEST_F(ModelTest, MagicsDifferEvenWithinOneSecond) {
    // Seeded with the current magic, so the first draw must differ from that one too.
    std::set<unsigned int> seen{CurrentQuilloMagic()};
    for (int i = 0; i < 50; ++i) {
        unsigned int m = DrawQuilloMagic();
        // Zero is kept out because ChunkOf returns it for a node without a valid chunk.
        EXPECT_NE(m, 0u);
        EXPECT_EQ(m, CurrentQuilloMagic());
        EXPECT_TRUE(seen.insert(m).second) << "repeated magic " << m;
    }
}

TEST_F(ModelTest, AWindowWithoutANodeOrASecondForOneNodeIsReportedAndTheFirstStaysFound) {
    HostNode* a = Node("A");
    Build();
    NodeWindow* first = Window(a);
    const NodeAppData stamp = ChunkOf(a);

    ResetAssertCount();
    // A null node is reported, yet a window still comes back, one that holds no reference.
    NodeWindow* none = client->CreateNodeWindow(nullptr, nullptr);
    EXPECT_EQ(AssertCount(), 1);  // line 30
    EXPECT_EQ(none->NodeRef(), nullptr);
    EXPECT_EQ(none->NumRefs(), 0);

    // A second window for a node that already has a live one: the chunk keeps leading to
    // the first.
    NodeWindow* second = client->CreateNodeWindow(a, nullptr);
    // The counter wasn't reset after the null node, so 2 means one further report.
    EXPECT_EQ(AssertCount(), 2);  // line 52
    EXPECT_EQ(ChunkOf(a).handle, stamp.handle);
    EXPECT_EQ(Window(a), first);
    EXPECT_NE(second, first);
}

TEST_F(ModelTest, AFreedWindowsChunkLeadsNowhereAndIsRestamped) {
    HostNode* a = Node("A");
    Build();
    NodeWindow* w = Window(a);
    // The window leaves the tables before it is freed, so neither holds its pointer at the delete.
    client->RemoveFromDiagram(w);
    delete w;
    // The chunk still carries this view's magic, but its handle leads nowhere now.
    EXPECT_EQ(ChunkOf(a).magic, CurrentQuilloMagic());
    EXPECT_EQ(Window(a), nullptr);
    // Freeing the window also dropped its reference, so the node no longer counts it as a
    // dependent.
    EXPECT_EQ(hostcore::DependentCount(*a), 0);

    ResetAssertCount();
    NodeWindow* again = client->CreateNodeWindow(a, client->RootWindow());
    // The old handle no longer resolves, so the node counts as free and is stamped again without a
    // report.
    EXPECT_EQ(AssertCount(), 0);
    EXPECT_EQ(Window(a), again);
}

TEST_F(ModelTest, AWindowReferencesItsNodeUntilTheHostDropsItThenLeavesTheDiagram) {
    HostNode* a = Node("A");
    Build();
    NodeWindow* w = Window(a);
    EXPECT_EQ(w->NumRefs(), 1);
    EXPECT_EQ(w->GetReference(0), a);
    EXPECT_EQ(w->GetReference(1), nullptr);
    CStr name;
    w->GetClassName(name);
    EXPECT_STREQ(name.data(), "Animatable");
    EXPECT_EQ(hostcore::DependentCount(*a), 1);

    // Listed as selected too, so that the dropped reference has an entry to clear in both tables.
    client->ListSelected(w);
    w->DeleteAllRefs();  // the host drops the reference, as when it frees the node
    EXPECT_EQ(w->NumRefs(), 0);
    EXPECT_TRUE(w->removed);
    EXPECT_EQ(client->IndexInAllNodes(w), -1);
    EXPECT_EQ(client->IndexInSelection(w), -1);
    // The window never asks the (freed) node anything again.
    EXPECT_TRUE(w->nodeGone);
    EXPECT_EQ(w->node, nullptr);
}

TEST_F(ModelTest, RemoveFromDiagramTakesOneEntryFromEachTable) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    Build();
    NodeWindow* wa = Window(a);
    NodeWindow* wb = Window(b);
    // B goes in before A, so taking A out must leave B as entry 0 of the selection.
    client->ListSelected(wb);
    client->ListSelected(wa);
    client->RemoveFromDiagram(wa);
    EXPECT_TRUE(wa->removed);
    EXPECT_EQ(client->AllNodes().Count(), 2);
    ASSERT_EQ(client->Selection().Count(), 1);
    EXPECT_EQ(client->Selection()[0], wb);
    EXPECT_EQ(wa->parent, client->AllNodes()[0]);  // links and box stay

    // A repeated removal must not take a neighbour's entry: both counts stay as they were.
    client->RemoveFromDiagram(wa);  // listed in neither: only the flag
    EXPECT_EQ(client->AllNodes().Count(), 2);
    EXPECT_EQ(client->Selection().Count(), 1);
    // Removed windows stay findable (undo brings the same window back).
    EXPECT_EQ(Window(a), wa);
}

TEST_F(ModelTest, PositionsKeepTheDefaultSizeAndRegionsPickEnclosedOrTouchedBoxes) {
    NodeWindow* w = client->CreateNodeWindow(Node("A"), nullptr);
    // A width or height of zero or less keeps the current size. With the default 40 by 15 box,
    // right is 10 + 40 = 50 and bottom 20 + 15 = 35.
    w->SetPosition(10, 20, -1, -1);
    EXPECT_EQ(w->Box().left, 10.0f);
    EXPECT_EQ(w->Box().right, 50.0f);
    EXPECT_EQ(w->Box().top, 20.0f);
    EXPECT_EQ(w->Box().bottom, 35.0f);
    w->SetDefaultBox();
    // The width is given and the height kept: right is 10 + 30 = 40, bottom still 20 + 15 = 35.
    w->SetPosition(10, 20, 30, 0);
    EXPECT_EQ(w->Box().right, 40.0f);
    EXPECT_EQ(w->Box().bottom, 35.0f);

    w->SetDefaultBox();
    const RegionMode window = RegionMode::Window, crossing = RegionMode::Crossing;
    // A value that is neither mode must pick nothing, even with a region that encloses the box.
    const RegionMode other = static_cast<RegionMode>(2);
    // The box is (0, 0)-(40, 15) and edges count as part of it. An equal region encloses it, a
    // left of 1 doesn't; a crossing region that meets just the corner (40, 15) picks it, one
    // starting at 41 misses.
    struct Case {
        RECT region;
        RegionMode mode;
        bool inside;
    } cases[] = {
        {{0, 0, 40, 15}, window, true},    {{1, 0, 40, 15}, window, false},  {{40, 15, 60, 60}, crossing, true},
        {{41, 0, 60, 60}, crossing, false}, {{0, 0, 40, 15}, other, false},   {{-5, -5, 0, 0}, crossing, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->InRegion(c.region, c.mode), c.inside) << RectText(c.region) << static_cast<int>(c.mode);
    w->orphan = true;
    // This region covers the whole box, so the orphan flag alone keeps it out.
    EXPECT_FALSE(w->InRegion(RECT{0, 0, 40, 15}, crossing));
}

TEST_F(ModelTest, ALinksRepaintSpansItsBoxesCentresWithTheLinesReach) {
    OpenClientWindow(400, 300);
    NodeWindow* a = client->CreateNodeWindow(Node("A"), nullptr);
    NodeWindow* b = client->CreateNodeWindow(Node("B"), nullptr);
    SetBox(a, 0, 40, 0, 15);
    SetBox(b, 100, 140, 60, 75);
    Validate();
    // The centres are (20, 7) and (120, 67), since 15 >> 1 = 7 and 135 >> 1 = 67. The line reaches
    // 10 pixels around them.
    a->InvalidateLink(b);
    // (10, -3, 130, 77), clipped to the client area at the top.
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{10, 0, 130, 77})) << RectText(UpdateRect());

    // Odd sums round down: 161 >> 1 = 80, 95 >> 1 = 47, 341 >> 1 = 170, 216 >> 1 = 108.
    SetBox(a, 60, 101, 40, 55);
    SetBox(b, 150, 191, 100, 116);
    Validate();
    // Called from the other end this time: the rectangle must come out ordered although the line
    // runs up and to the left.
    b->InvalidateLink(a);
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{70, 37, 180, 118})) << RectText(UpdateRect());
    // The window's paint handler validates what it was asked to paint.
    UpdateWindow(client->ClientWindow());
    RECT painted = UpdateRect();
    EXPECT_TRUE(IsRectEmpty(&painted));
}

TEST_F(ModelTest, InvalidateBoxOfATopLevelBoxDrawsNoLineToTheRoot) {
    HostNode* a = Node("A");
    OpenClientWindow(400, 300);
    Build();
    NodeWindow* root = client->AllNodes()[0];
    NodeWindow* wa = Window(a);
    // Painted first: a paint fits the boxes' widths to their labels.
    Validate();
    // The root is put far from A, so a line to its centre (320, 207) would stretch the update
    // rectangle visibly.
    SetBox(root, 300, 340, 200, 215);
    SetBox(wa, 50, 90, 50, 65);
    wa->InvalidateBox(true, true);
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{50, 50, 90, 65})) << RectText(UpdateRect());
}

TEST_F(ModelTest, InvalidateBoxWithLinksCoversChildrenAndTargets) {
    HostNode* a = Node("A");
    HostNode* b = Node("B", a);
    HostNode* t = Node("T");
    // The target is set before Build, so the diagram is built with the link from A to T in place.
    scene().SetTarget(a, t);
    OpenClientWindow(400, 300);
    Build();
    Validate();
    SetBox(Window(a), 100, 140, 100, 115);
    SetBox(Window(b), 100, 140, 200, 215);
    SetBox(Window(t), 300, 340, 100, 115);
    // The union takes its left from A's box, 100, and the rest from the lines: top 107 - 10, right
    // 320 + 10, bottom 207 + 10.
    Window(a)->InvalidateBox(true, false);
    // Box, link to B (centres (120,107) and (120,207)) and to T (centre (320,107)).
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{100, 97, 330, 217})) << RectText(UpdateRect());
}

TEST_F(ModelTest, SetSelectedLeavesOrphansAlone) {
    OpenClientWindow(400, 300);
    NodeWindow* w = client->CreateNodeWindow(Node("A"), nullptr);
    SetBox(w, 20, 60, 20, 35);
    Validate();
    // The return value is the state before the call: 0 here, then 1 when it is unselected again.
    EXPECT_EQ(w->SetSelected(1), 0);
    EXPECT_TRUE(w->selected);
    EXPECT_TRUE(SameRect(UpdateRect(), RECT{20, 20, 60, 35})) << RectText(UpdateRect());
    EXPECT_EQ(w->SetSelected(0), 1);

    w->orphan = true;
    // Unselecting has just invalidated the box; that must be cleared, or the check for an
    // untouched window would fail.
    Validate();
    EXPECT_EQ(w->SetSelected(1), 0);
    EXPECT_FALSE(w->selected);
    RECT untouched = UpdateRect();
    EXPECT_TRUE(IsRectEmpty(&untouched));
}

// The bits are separate powers of two, so one filter mask can hide any mix of categories. The root
// and other kinds have no bit at all.
TEST_F(ModelTest, EachKindOfNodeHasItsOwnCategoryBit) {
    struct Case {
        NodeKind kind;
        int bit;
    } cases[] = {{NodeKind::Geometry, 1}, {NodeKind::Shape, 2},  {NodeKind::Light, 4},    {NodeKind::Camera, 8},
                 {NodeKind::Helper, 16},  {NodeKind::SpaceWarp, 32}, {NodeKind::Other, 0}};
    for (const Case& c : cases) {
        NodeWindow* w = client->CreateNodeWindow(Node(hostcore::KindName(c.kind), nullptr, c.kind), nullptr);
        EXPECT_EQ(w->NodeCategory(), c.bit) << hostcore::KindName(c.kind);
    }
    EXPECT_EQ(client->CreateNodeWindow(scene().Root(), nullptr)->NodeCategory(), 0);
}

TEST_F(ModelTest, LabelsAddTheMaterialsNameOnlyWhenAskedAndWhenThereIsOne) {
    HostNode* box = Node("Box01");
    HostNode* bare = Node("Sphere01");
    hostcore::MaterialDesc wood;
    wood.name = "Wood";
    scene().SetMaterial(box, wood);
    NodeWindow* wb = client->CreateNodeWindow(box, nullptr);
    NodeWindow* ws = client->CreateNodeWindow(bare, nullptr);
    EXPECT_STREQ(LabelText(*wb).data(), "Box01");
    client->showMaterialNames = true;
    // The same window gives a new text once the option is on, so the label is not fixed when the
    // window is made.
    EXPECT_STREQ(LabelText(*wb).data(), "Box01(Wood)");
    // Without a material there are no empty brackets.
    EXPECT_STREQ(LabelText(*ws).data(), "Sphere01");
}

TEST_F(ModelTest, WindowsCreatedAfterAZoomTakeTheRootsHeight) {
    HostNode* a = Node("A");
    OpenClientWindow(400, 300);
    Build();
    ViewTransform(*client).ZoomAbout(2.0f, 0, 0);
    ASSERT_EQ(client->AllNodes()[0]->BoxHeight(), 30.0f);
    // The default height of 15 has been doubled by the zoom; a new box must match its neighbours
    // and not start at 15.
    NodeWindow* w = client->CreateNodeWindow(Node("Late", a), Window(a));
    EXPECT_EQ(w->BoxHeight(), 30.0f);
    // Creation sets the size and doesn't arrange: the new box stays at the top although its parent
    // lies lower.
    EXPECT_EQ(w->Box().top, 0.0f);
}

TEST_F(ModelTest, AutoSyncStartsSelectedWithoutTellingTheHost) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    // The host's selection is made before Build, which has to pick it up.
    scene().Select({a}, true);
    client->autoSync = true;
    Build();
    ASSERT_EQ(client->Selection().Count(), 1);
    EXPECT_EQ(client->Selection()[0], Window(a));
    EXPECT_TRUE(Window(a)->selected);
    EXPECT_FALSE(Window(b)->selected);
    EXPECT_EQ(scene().Selection(), std::vector<HostNode*>{a});
}

TEST_F(ModelTest, SelectionAddsOnceAndKeepsOrphansAndHiddenCategoriesOut) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    HostNode* c = Node("C", nullptr, NodeKind::Light);
    Build();
    DiagramSelection(*client).AddToSelection(Window(a), false);
    DiagramSelection(*client).AddToSelection(Window(a), false);
    // Adding the same window twice leaves one entry.
    EXPECT_EQ(client->Selection().Count(), 1);

    Window(b)->orphan = true;
    DiagramSelection(*client).AddToSelection(Window(b), false);
    DiagramSelection(*client).AddToSelection(Window(b), false);
    EXPECT_EQ(client->IndexInSelection(Window(b)), -1);

    // The mask becomes 0xFFFB, which lacks the light's bit 4, so C is filtered out.
    client->filterMask = 0xFFFF & ~4u;
    DiagramSelection(*client).AddToSelection(Window(c), false);
    EXPECT_EQ(client->IndexInSelection(Window(c)), -1);
    // Category 0 shares no bit with any mask, so the root can't be listed.
    DiagramSelection(*client).AddToSelection(client->AllNodes()[0], false);  // the root has category 0
    EXPECT_EQ(client->Selection().Count(), 1);

    // Push sends the whole table to the host.
    DiagramSelection(*client).AddToSelection(Window(a), true);
    EXPECT_EQ(scene().Selection(), std::vector<HostNode*>{a});
    // A is already listed when it is added with push, and the host still hears of it; removing it
    // with push then empties the host's selection as well.
    DiagramSelection(*client).RemoveFromSelection(Window(a), true);
    EXPECT_EQ(client->Selection().Count(), 0);
    EXPECT_FALSE(Window(a)->selected);
    EXPECT_TRUE(scene().Selection().empty());
}

TEST_F(ModelTest, ClearSelectionUnmarksEveryEntry) {
    HostNode* a = Node("A");
    HostNode* b = Node("B");
    Build();
    DiagramSelection(*client).AddToSelection(Window(a), false);
    DiagramSelection(*client).AddToSelection(Window(b), false);
    DiagramSelection(*client).ClearSelection(true);
    EXPECT_EQ(client->Selection().Count(), 0);
    // Selection is kept twice, as a table entry and as a flag on the window, and clearing must
    // reset both.
    EXPECT_FALSE(Window(a)->selected);
    EXPECT_FALSE(Window(b)->selected);
}

TEST_F(ModelTest, CreationRecordFollowsUndoAndRedo) {
    HostNode* a = Node("A");
    Build();
    // Recording is switched off so that this node is created without leaving a record.
    scene().SetUndoRecording(false);
    Node("Outside", a);
    EXPECT_EQ(LiveUndoRecords(), 0);  // nothing recorded without a hold
    scene().SetUndoRecording(true);

    theHold.Begin();
    // The built diagram follows the scene, so the new node gets its window without a call from the
    // test.
    HostNode* n = Node("N", a);
    NodeWindow* w = Window(n);
    ASSERT_NE(w, nullptr);
    DiagramSelection(*client).AddToSelection(w, false);
    theHold.Accept("create");
    // One record covers the creation; selecting the window inside the same hold adds none.
    EXPECT_EQ(LiveUndoRecords(), 1);

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());
    EXPECT_EQ(client->IndexInAllNodes(w), -1);
    EXPECT_EQ(client->IndexInSelection(w), -1);
    EXPECT_TRUE(w->removed);
    ASSERT_TRUE(hostcore::UndoManager::Get().Redo());
    EXPECT_GE(client->IndexInAllNodes(w), 0);
    // A second round of undo and redo shows that a redo doesn't list the window twice.
    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());
    ASSERT_TRUE(hostcore::UndoManager::Get().Redo());
    int listed = 0;
    // Each comparison adds 1 for a match, so the sum is the number of times w is listed.
    for (int i = 0; i < client->AllNodes().Count(); ++i) listed += client->AllNodes()[i] == w;
    EXPECT_EQ(listed, 1);
    EXPECT_FALSE(w->removed);
    // Discarding the record leaves a listed window to the diagram.
    hostcore::UndoManager::Get().Clear();
    EXPECT_EQ(LiveUndoRecords(), 0);
    EXPECT_EQ(Window(n), w);
}

// The diagram first built while the host's hold is open records no creation: the hold's
// undo would take every box of the scene out of the diagram, nodes that stay among them.
TEST_F(ModelTest, TheDiagramBuiltInsideAnOpenHoldRecordsNoCreation) {
    HostNode* a = Node("A");
    Node("B", a);
    // Compared with a starting count, so the check concerns just what this hold adds.
    const int records = LiveUndoRecords();
    theHold.Begin();
    // C is created after the hold begins but before the diagram exists, so its window is made by
    // Build along with the others.
    HostNode* c = Node("C");
    Build();
    theHold.Accept("create C");
    EXPECT_EQ(LiveUndoRecords(), records);
    ASSERT_NE(Window(c), nullptr);

    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());  // C goes, A and B stay
    std::vector<std::string> names;
    for (int i = 0; i < client->AllNodes().Count(); ++i) names.push_back(client->AllNodes()[i]->node->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Scene Root", "A", "B"}));
}

TEST_F(ModelTest, RecordsOutlivingTheClientTouchNothing) {
    HostNode* a = Node("A");
    HostNode* n = Node("N");
    Build();
    theHold.Begin();
    client->CreateNodeWindow(n, Window(a));
    theHold.Accept("create");
    ASSERT_TRUE(hostcore::UndoManager::Get().Undo());  // the window now waits in its record

    // The undo stack still holds its records here. The client must free the windows itself,
    // including those no longer in its tables.
    client.reset();
    // Every window was freed and let go of its node, the removed one included.
    EXPECT_EQ(NodeWindowPool::LiveCount(), 0u);
    EXPECT_EQ(hostcore::DependentCount(*a), 0);
    EXPECT_EQ(hostcore::DependentCount(*n), 0);
    EXPECT_EQ(hostcore::DependentCount(*scene().Root()), 0);
    // Redo must not relist a window through the client that is gone, and Clear must not free one a
    // second time.
    hostcore::UndoManager::Get().Redo();
    hostcore::UndoManager::Get().Clear();
}

TEST_F(ModelTest, TheClientWindowFillsTheFrameBelowTheToolbarAndHasOneTooltip) {
    // A stand-in toolbar dialog 30 pixels high at the top of the frame.
    HWND bar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 30, frame, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    client->CreateClientWindow(frame, bar);
    HWND w = client->ClientWindow();
    ASSERT_NE(w, nullptr);
    char text[64];
    // A second press soon after the first arrives as a double click.
    EXPECT_TRUE(GetClassLongPtrA(w, GCL_STYLE) & CS_DBLCLKS);
    // Directly below the toolbar dialog, filling the rest of the frame's client area.
    RECT frameArea, placed;
    GetClientRect(frame, &frameArea);
    GetWindowRect(w, &placed);
    // A RECT is two POINTs, so both corners are turned from screen into frame coordinates in one
    // call.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(SameRect(placed, RECT{0, 30, frameArea.right, frameArea.bottom})) << RectText(placed);

    HWND tip = client->TooltipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TTTOOLINFOA tool{};
    // The shorter structure size is accepted by older common controls too, which reject a size
    // they don't know.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = w;
    // A tool is identified by its window and id together, so both must match what the client
    // registered.
    tool.uId = 0;
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "Deneme");

    // The handles were copied to locals beforehand, since the client can't be asked for them after
    // this.
    client.reset();  // the client window and the tooltip go with the client
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ModelTest, DestroyingTheFrameClearsTheClientWindow) {
    OpenClientWindow();
    // Destroying a parent destroys its children, so the client window goes without the client
    // having asked for it, and its stored handle must be cleared.
    DestroyWindow(frame);
    frame = nullptr;
    EXPECT_EQ(client->ClientWindow(), nullptr);
    Build();  // no window: building still works, nothing is drawn
    EXPECT_EQ(client->AllNodes().Count(), 1);
}

}  // namespace
}  // namespace quillo::test
