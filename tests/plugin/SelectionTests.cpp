// The diagram's selection: adding, removing, all, none, invert, regions, the requests to
// the host and AutoSync's cases; the repaint requests of one operation merged into one;
// and the table, marks and order after random operations compared with a plain table
// that searches linearly, as the operations were first written.
#include "SelectionFixture.h"

#include <algorithm>
#include <map>
#include <random>

namespace quillo::test {
namespace {

// Drives DiagramSelection and checks three records of an operation: the table in its order, the
// boxes' marks, and the requests RecordingHost kept. With AutoSync on, a request changes the
// host's selection, and the notifications come back to the diagram through MirroringEvents and
// SceneSync; several tests make the two sides differ by working with autoSync off for a moment.
// RegionTest puts the boxes at known places, while RandomDiagramTest sets the real classes beside
// PlainSelection or beside box-by-box repaints. The repaint checks compare update regions, so they
// call Validate first. The constant is allNodes backwards, without the root and Other01.
const Names ALL_SHOWN_FROM_LAST = {"Wind01", "Line01", "Point01", "Camera01", "Light01", "Sphere01", "Box01"};

TEST_F(SelectionTest, SelectAllListsEveryShownBoxOnceFromTheLast) {
    Selection().SelectAll();
    // The repeat must find every box marked and add nothing; a second entry for one box would show
    // in the comparison below.
    Selection().SelectAll();
    EXPECT_EQ(DiagramSelected(), ALL_SHOWN_FROM_LAST);
    EXPECT_FALSE(client->RootWindow()->selected);
    EXPECT_FALSE(W("Other01")->selected) << "category 0 is never selected";
    EXPECT_TRUE(host.selects.empty()) << "AutoSync is off";

    Selection().ClearSelection(true);
    EXPECT_TRUE(DiagramSelected().empty());
    EXPECT_TRUE(Marked().empty());
    client->filterMask &= ~4u;  // lights hidden
    Selection().SelectAll();
    EXPECT_EQ(DiagramSelected(), (Names{"Wind01", "Line01", "Point01", "Camera01", "Sphere01", "Box01"}));

    // The mask still hides lights here, so the push and the host's selection hold six nodes,
    // without Light01.
    client->autoSync = true;
    Selection().ClearSelection(true);
    Selection().SelectAll();
    ASSERT_EQ(host.selects.size(), 1u) << "one push of the whole selection";
    EXPECT_EQ(host.selects[0].nodes, DiagramSelected());
    EXPECT_EQ(host.selects[0].select, 1);
    // The request began with Wind01, yet the host reports Box01 first: HostSelected comes in scene
    // order and so checks membership, while host.selects keeps the order of the request.
    EXPECT_EQ(HostSelected(), (Names{"Box01", "Sphere01", "Camera01", "Point01", "Line01", "Wind01"}));
}

TEST_F(SelectionTest, AddToSelectionPushesTheWholeSelectionWhenTheHostLacksTheNode) {
    Selection().AddToSelection(W("Box01"), true);
    ASSERT_EQ(host.selects.size(), 1u);
    EXPECT_EQ(host.selects[0].nodes, (Names{"Box01"}));

    Selection().AddToSelection(W("Sphere01"), false);
    // Whether to push depends on the host's state, not on whether the table changed: Sphere01 gets
    // no second entry, but the host is sent both listed names.
    Selection().AddToSelection(W("Sphere01"), true);  // listed already; the host lacks it
    EXPECT_EQ(DiagramSelected(), (Names{"Box01", "Sphere01"}));
    ASSERT_EQ(host.selects.size(), 2u);
    EXPECT_EQ(host.selects[1].nodes, (Names{"Box01", "Sphere01"}));
    Selection().AddToSelection(W("Box01"), true);  // the host has it: nothing to push
    EXPECT_EQ(host.selects.size(), 2u);

    Selection().AddToSelection(nullptr, true);
    client->filterMask &= ~8u;
    Selection().AddToSelection(W("Camera01"), false);
    W("Point01")->orphan = true;
    Selection().AddToSelection(W("Point01"), false);
    // Asked twice, so that a refused first call which had left a mark or an entry behind would be
    // noticed.
    Selection().AddToSelection(W("Point01"), false);
    EXPECT_EQ(DiagramSelected(), (Names{"Box01", "Sphere01"})) << "hidden categories and orphans stay out";
    EXPECT_FALSE(W("Point01")->selected);
}

TEST_F(SelectionTest, RemovingWithTheHostFlagDeselectsInTheHostWithoutAutoSync) {
    SelectInDiagram({"Box01", "Camera01"});
    SelectInHost({"Box01"});
    Selection().RemoveFromSelection(W("Box01"), true);
    Selection().RemoveFromSelection(W("Camera01"), true);  // not selected in the host
    EXPECT_TRUE(DiagramSelected().empty());
    EXPECT_EQ(host.deselected, (Names{"Box01"}));
    // Counts RedrawViewports calls made through the recording host. Camera01 was not selected
    // there, so its removal asks for neither a deselection nor a redraw.
    EXPECT_EQ(host.redraws, 1);
    EXPECT_TRUE(HostSelected().empty());

    // A marked box the table does not list keeps its mark.
    W("Line01")->selected = true;
    // The mark is cleared only along with a table entry. PlainSelection::Remove keeps the same
    // rule, which the random test relies on.
    Selection().RemoveFromSelection(W("Line01"), false);
    EXPECT_TRUE(W("Line01")->selected);
}

TEST_F(SelectionTest, SwitchingAutoSyncKeepsTheChosenSelection) {
    struct Case {
        const char* what;
        bool startOn;
        AutoSyncKeep keep;
        bool on;
        unsigned int mask;
        Names diagram;
        Names hostAfter;
    } cases[] = {
        {"the diagram's selection wins", false, KEEP_DIAGRAM_SELECTION, true, 0xFFFF, {"Box01", "Camera01"},
         {"Box01", "Camera01"}},
        {"the host's wins, even in a hidden category", false, KEEP_HOST_SELECTION, true, 0xFFFF & ~4u, {"Light01"},
         {"Light01"}},
        {"off from on changes nothing", true, KEEP_HOST_SELECTION, false, 0xFFFF, {"Box01", "Camera01"}, {"Light01"}},
        {"off from off changes nothing", false, KEEP_DIAGRAM_SELECTION, false, 0xFFFF, {"Box01", "Camera01"},
         {"Light01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left AutoSync on and a category hidden. Both are reset before
        // the two selections are made, so that neither side follows the other and no box is
        // refused.
        Selection().ClearSelection(true);
        client->autoSync = false;
        client->filterMask = 0xFFFF;
        SelectInDiagram({"Box01", "Camera01"});
        SelectInHost({"Light01"});
        // Set directly, not through SetAutoSync, which could bring the two selections into line
        // before the call under test.
        client->autoSync = c.startOn;
        client->filterMask = c.mask;
        // The return value is the state before the call. In the second case Light01 enters the
        // diagram although the mask hides lights: taking over the host's selection does not go
        // through the filter that AddToSelection obeys.
        EXPECT_EQ(Selection().SetAutoSync(c.keep, c.on), c.startOn);
        EXPECT_EQ(client->autoSync, c.on);
        EXPECT_EQ(DiagramSelected(), c.diagram);
        EXPECT_EQ(Marked(), c.diagram);
        EXPECT_EQ(HostSelected(), c.hostAfter);
    }
}

TEST_F(SelectionTest, SelectNoneWithAutoSyncLeavesTheDiagramToTheHost) {
    SelectInDiagram({"Box01", "Camera01"});
    Selection().SetAutoSync(KEEP_DIAGRAM_SELECTION, true);
    // SelectInHost switches autoSync off while it works, so the diagram still lists Camera01. When
    // SelectNone clears the host, Box01 is the one node left to be deselected there, and so the
    // one box that leaves the diagram.
    SelectInHost({"Box01"});  // Camera01 left the host's selection unseen
    host.Forget();
    Selection().SelectNone(true);
    EXPECT_EQ(host.clears, std::vector<int>{1});
    EXPECT_TRUE(HostSelected().empty());
    EXPECT_EQ(DiagramSelected(), (Names{"Camera01"})) << "only the host's deselections reach the diagram";

    client->autoSync = false;
    Selection().SelectNone(true);
    EXPECT_TRUE(DiagramSelected().empty());
    // Still the one clear from the first call, as the record was not emptied in between: with
    // AutoSync off the host is not asked.
    EXPECT_EQ(host.clears.size(), 1u);
}

TEST_F(SelectionTest, InvertWithAutoSyncLeavesTheHostTheUnion) {
    SelectInHost({"Box01", "Light01"});
    Selection().SetAutoSync(KEEP_HOST_SELECTION, true);
    ASSERT_EQ(DiagramSelected(), (Names{"Box01", "Light01"}));
    host.Forget();
    // The host adds the requested nodes to what it has. Box01 and Light01 are not in the request
    // and stay selected there, which makes 5 + 2 = 7 nodes in the host against 5 in the diagram.
    Selection().InvertSelection(1);
    EXPECT_EQ(DiagramSelected(), (Names{"Wind01", "Line01", "Point01", "Camera01", "Sphere01"}));
    ASSERT_EQ(host.selects.size(), 1u);
    EXPECT_EQ(host.selects[0].nodes, DiagramSelected()) << "the host is asked to select the new selection only";
    EXPECT_EQ(HostSelected(), (Names{"Box01", "Sphere01", "Light01", "Camera01", "Point01", "Line01", "Wind01"}));

    // The second inversion starts from the diagram's five boxes, not from the host's seven;
    // otherwise nothing would be left to select.
    Selection().InvertSelection(1);
    EXPECT_EQ(DiagramSelected(), (Names{"Light01", "Box01"}));
}

// The posted flushes only: a paint dispatched here would take the update region away.
void DispatchPosted() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUILLO_FLUSH_REPAINTS, WM_QUILLO_FLUSH_REPAINTS, PM_REMOVE))
        DispatchMessageA(&msg);
}

TEST_F(SelectionTest, TheHostsNodeByNodeChangesRepaintOnceBeforeTheNextPaint) {
    client->autoSync = true;
    // Flushes left over from the set-up are run and the window is painted before the counter is
    // read, so the differences below belong to the host's changes alone.
    DispatchPosted();
    Validate();
    const long long calls = RepaintCalls();
    std::vector<HostNode*> nodes;
    for (HostNode* n : scene().PreOrder()) nodes.push_back(n);
    scene().Select(nodes, true);
    // Other01 is selected in the host as well, but its category 0 keeps it out of the diagram,
    // which leaves seven.
    EXPECT_EQ(DiagramSelected().size(), 7u);
    EXPECT_EQ(RepaintCalls(), calls) << "nothing yet: the host may tell more";
    DispatchPosted();
    EXPECT_EQ(RepaintCalls(), calls + 1);
    const RECT merged = UpdateRect();
    Validate();
    // Builds the expected area the slow way, one request per selected box, on a window just made
    // valid. The merged rectangle had to be read before that.
    for (int i = 0; i < client->Selection().Count(); ++i) client->Selection()[i]->InvalidateBox(true, false);
    EXPECT_TRUE(SameRect(merged, UpdateRect())) << RectText(merged) << " for " << RectText(UpdateRect());

    // A window destroyed before its flush came leaves nothing pending for the next one.
    scene().ClearSelection();
    // Clearing the scene's selection has just asked for a repaint whose flush has not run;
    // destroying the window now cuts that request off halfway.
    DestroyWindow(client->ClientWindow());
    DispatchPosted();
    OpenClientWindow();
    const long long before = RepaintCalls();
    W("Box01")->InvalidateBox(false, false);
    EXPECT_EQ(RepaintCalls(), before + 1);
}

// Boxes side by side, 50 apart: Box01 at 0, Sphere01 at 50, ... in allNodes order.
class RegionTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        const NodeList& all = client->AllNodes();
        // Entry 0 is the root and keeps the place the layout gave it. Entry 4, Camera01, gets left
        // = (4 - 1) * 50 = 150 and right = 190. This has to follow the base SetUp, whose Build
        // arranges the boxes itself.
        for (int i = 1; i < all.Count(); ++i) {
            const float left = static_cast<float>((i - 1) * 50);
            SetBox(all[i], left, left + 40, 0, 15);
        }
    }
};

TEST_F(RegionTest, RegionsInWindowAndCrossingModes) {
    struct Case {
        RECT region;
        bool crossing;
        Names selected;
    } cases[] = {
        {{0, 0, 40, 15}, false, {"Box01"}},            // edges included
        {{1, 0, 40, 15}, false, {}},                  // one pixel short
        {{1, 0, 40, 15}, true, {"Box01"}},
        {{40, 15, 60, 60}, true, {"Sphere01", "Box01"}},  // a corner touches
        {{41, 0, 49, 60}, true, {}},                  // the gap between two boxes
        {{0, 0, 140, 15}, false, {"Light01", "Sphere01", "Box01"}},
        {{-10, -10, 1000, 100}, true, {"Wind01", "Line01", "Point01", "Camera01", "Light01", "Sphere01", "Box01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.region) + (c.crossing ? " crossing" : " window"));
        Selection().ClearSelection(true);
        client->crossingSelect = c.crossing;
        // The result must be true exactly when something was selected. In the last case the region
        // also covers Other01, at 350 to 390, which stays out for its category.
        EXPECT_EQ(Selection().SelectRegion(c.region), !c.selected.empty());
        EXPECT_EQ(DiagramSelected(), c.selected);
    }

    Selection().ClearSelection(true);
    client->crossingSelect = true;
    client->filterMask &= ~1u;
    W("Camera01")->orphan = true;
    // The region reaches over the first four boxes, 0 to 190. Box01 and Sphere01 fall to the
    // cleared geometry bit and Camera01 to its orphan flag, so Light01 at 100 to 140 remains.
    EXPECT_TRUE(Selection().SelectRegion({0, 0, 190, 15}));
    EXPECT_EQ(DiagramSelected(), (Names{"Light01"})) << "hidden categories and orphans never qualify";
    EXPECT_FALSE(Selection().SelectRegion({0, 0, 40, 15}));
}

TEST_F(RegionTest, DeselectRegionWithAutoSyncAsksTheHostToDeselectEveryQualifyingNode) {
    SelectInHost({"Box01", "Sphere01", "Light01", "Camera01"});
    Selection().SetAutoSync(KEEP_HOST_SELECTION, true);
    client->autoSync = false;
    // Now the host has Sphere01 selected and the diagram does not. The request below must still
    // name it, which shows that the list is made from the boxes in the region and not from the
    // diagram's table.
    Selection().RemoveFromSelection(W("Sphere01"), false);  // the host keeps it
    client->autoSync = true;
    host.Forget();

    EXPECT_TRUE(Selection().DeselectRegion({0, 0, 90, 15}));  // Box01 and Sphere01
    ASSERT_EQ(host.selects.size(), 1u);
    EXPECT_EQ(host.selects[0].select, 0);
    EXPECT_EQ(host.selects[0].nodes, (Names{"Sphere01", "Box01"}));
    EXPECT_EQ(HostSelected(), (Names{"Light01", "Camera01"}));
    EXPECT_EQ(DiagramSelected(), (Names{"Light01", "Camera01"}));

    host.Forget();
    // The last box ends at 390, so nothing lies in this region: the result is false, but the host
    // still gets one request.
    EXPECT_FALSE(Selection().DeselectRegion({1000, 0, 1100, 15}));
    ASSERT_EQ(host.selects.size(), 1u) << "an empty list is still passed on";
    EXPECT_TRUE(host.selects[0].nodes.empty());
}

// A random diagram: random kinds and parents, random boxes in a 400 x 300 client.
class RandomDiagramTest : public PluginTest {
protected:
    void MakeRandomDiagram(std::mt19937& random, int count) {
        const NodeKind kinds[] = {NodeKind::Geometry, NodeKind::Shape,  NodeKind::Light, NodeKind::Camera,
                                  NodeKind::Helper,   NodeKind::SpaceWarp, NodeKind::Other};
        // The null entry stands for a node directly under the scene root. Parents are drawn from
        // nodes already made, so the tree can have no cycle.
        std::vector<HostNode*> made{nullptr};
        for (int i = 0; i < count; ++i) {
            HostNode* parent = made[random() % made.size()];
            made.push_back(Node("N" + std::to_string(i), parent, kinds[random() % 7]));
        }
        if (random() % 2) scene().SetTarget(made[1], made[2]);
        OpenClientWindow(400, 300);
        Build();
        const NodeList& all = client->AllNodes();
        for (int i = 1; i < all.Count(); ++i) {
            // The cast to int comes before the subtraction because random() is unsigned: 30 - 50
            // has to give -20, not a huge number. Boxes start between -50 and 449, so some lie
            // partly or wholly outside the client area.
            const float x = static_cast<float>(static_cast<int>(random() % 500) - 50);
            const float y = static_cast<float>(static_cast<int>(random() % 400) - 50);
            SetBox(all[i], x, x + 20 + static_cast<float>(random() % 40), y, y + 15);
        }
    }

    RECT RandomRegion(std::mt19937& random) const {
        const int x = static_cast<int>(random() % 450) - 25, y = static_cast<int>(random() % 350) - 25;
        // Entries in braces are evaluated from left to right, so the width is drawn before the
        // height and a seed gives the same regions on every run. Either size can be 0.
        return RECT{x, y, x + static_cast<int>(random() % 200), y + static_cast<int>(random() % 150)};
    }
};

// The selection as first written: a table searched linearly from its first entry.
class PlainSelection {
public:
    PlainSelection(const QuilloClient& c) : client_(c) {}

    // The mark alone decides whether a box counts as listed; the table is not searched. A box that
    // kept its mark without an entry is therefore refused until the mark goes.
    void Add(NodeWindow* w) {
        if (!mark(w) && shown(w) && !w->orphan) {
            table.push_back(w);
            mark(w) = true;
        }
    }
    // An orphan loses its entry but keeps its mark. Select a box, make it an orphan, remove it,
    // then lift the orphan flag: it is marked but not listed, so Add refuses it and Remove returns
    // at the failed search. The real selection must end in the same state.
    void Remove(NodeWindow* w) {
        if (!mark(w)) return;
        auto at = std::find(table.begin(), table.end(), w);
        if (at == table.end()) return;
        table.erase(at);
        if (!w->orphan) mark(w) = false;
    }
    void Clear() {
        for (NodeWindow* w : table)
            if (!w->orphan) mark(w) = false;
        table.clear();
    }
    template <class F>
    void FromLast(int first, F f) {
        // Walks backwards, as SelectAll fills the table from the last box. A first of 1 leaves out
        // the root, 0 takes it in.
        for (int i = client_.AllNodes().Count() - 1; i >= first; --i) f(client_.AllNodes()[i]);
    }

    // Copies the box's real mark on first use and keeps its own from then on, so the plain
    // operation must run before the real one. References into a std::map stay valid when later
    // entries are added.
    bool& mark(NodeWindow* w) { return marks_.try_emplace(w, static_cast<bool>(w->selected)).first->second; }
    bool shown(NodeWindow* w) const { return (w->NodeCategory() & static_cast<int>(mask)) != 0; }

    std::vector<NodeWindow*> table;
    unsigned int mask = 0xFFFF;

private:
    const QuilloClient& client_;
    std::map<NodeWindow*, bool> marks_;
};

TEST_F(RandomDiagramTest, OperationsKeepTheTableAndMarksOfAPlainLinearTable) {
    const SClass_ID superClasses[] = {GEOMOBJECT_CLASS_ID, SHAPE_CLASS_ID, LIGHT_CLASS_ID,
                                      CAMERA_CLASS_ID,     HELPER_CLASS_ID, WSM_OBJECT_CLASS_ID};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // The old client is replaced before the scene is reset, so its boxes go while their nodes
        // still exist.
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        scene().Reset();
        MakeRandomDiagram(random, 80);
        PlainSelection plain(*client);
        DiagramSelection selection(*client);
        DisplayFilter filter(*client);
        const NodeList& all = client->AllNodes();
        for (int step = 0; step < 400; ++step) {
            NodeWindow* w = all[static_cast<int>(random() % all.Count())];
            const RECT region = RandomRegion(random);
            const RegionMode mode = client->crossingSelect ? RegionMode::Crossing : RegionMode::Window;
            // Drawn: no box above it is collapsed.
            auto drawn = [](const NodeWindow* x) {
                // Starts at the parent: a collapsed box is itself still drawn, and only what lies
                // below it is hidden.
                for (const NodeWindow* p = x->parent; p; p = p->parent)
                    if (p->collapsed) return false;
                return true;
            };
            // Leaves the orphan flag out on purpose: Add tests it itself, and a region's
            // deselection must take orphans off the table too.
            auto qualifies = [&](NodeWindow* x) { return x->InRegion(region, mode) && plain.shown(x) && drawn(x); };
            // Gives 0 to 12. Adding a box has two of the thirteen numbers, and 12 falls to the
            // default branch.
            const unsigned op = random() % 13;
            std::string what = "op " + std::to_string(op) + " at step " + std::to_string(step);
            switch (op) {
            case 0: case 1:
                plain.Add(w);
                selection.AddToSelection(w, false);
                break;
            case 2:
                plain.Remove(w);
                selection.RemoveFromSelection(w, false);
                break;
            case 3:
                plain.FromLast(1, [&](NodeWindow* x) { plain.Add(x); });
                selection.SelectAll();
                break;
            case 4:
                plain.Clear();
                selection.ClearSelection(true);
                break;
            case 5:
                // Each box is judged by its mark when its turn comes, so one walk both removes and
                // adds; boxes kept in the table stay ahead of those newly added.
                plain.FromLast(1, [&](NodeWindow* x) { plain.mark(x) ? plain.Remove(x) : plain.Add(x); });
                selection.InvertSelection(1);
                break;
            case 6:
                plain.FromLast(1, [&](NodeWindow* x) {
                    if (qualifies(x)) plain.Add(x);
                });
                selection.SelectRegion(region);
                break;
            case 7:
                // Deselecting starts at entry 0 and so includes the root, unlike the walks that
                // select, which start at 1.
                plain.FromLast(0, [&](NodeWindow* x) {
                    if (qualifies(x)) plain.Remove(x);
                });
                selection.DeselectRegion(region);
                break;
            case 8: {
                const SClass_ID id = superClasses[random() % 6];
                plain.FromLast(1, [&](NodeWindow* x) {
                    if (x->node->EvalWorldState(0, 1).obj->SuperClassID() == id) plain.Add(x);
                });
                filter.SelectByType(id, 1);
                break;
            }
            case 9: {
                const int command = IDM_FILTER_GEOMETRY + static_cast<int>(random() % 7);
                const bool on = random() % 2 != 0;
                filter.SetFilter(command == IDM_FILTER_SPACE_WARPS + 1 ? IDM_FILTER_ALL : command, on, false);
                // The new mask is taken from the client, not worked out again. The plain table is
                // left as it is, so this step expects that hiding a category removes no box from
                // the selection and clears no mark.
                plain.mask = client->filterMask;
                break;
            }
            case 10:
                // The root's flag always comes out false; any other box has its flag turned over
                // without a word to the selection, so later steps meet orphans that are still
                // listed.
                w->orphan = !w->orphan && w != all[0];
                break;
            case 11:
                w->collapsed = !w->collapsed;
                break;
            default:
                client->crossingSelect = !client->crossingSelect;
                break;
            }
            // The sizes are compared first, with an assertion that ends the test, so the loop
            // below does not index past the end of the shorter table.
            ASSERT_EQ(client->Selection().Snapshot().Count(), static_cast<int>(plain.table.size())) << what;
            for (size_t i = 0; i < plain.table.size(); ++i)
                ASSERT_EQ(client->Selection()[static_cast<int>(i)], plain.table[i]) << what << ", entry " << i;
            // Goes over all boxes, not just the listed ones, to catch a mark left on a box that is
            // no longer in the table.
            for (int i = 0; i < all.Count(); ++i)
                ASSERT_EQ(all[i]->selected, plain.mark(all[i])) << what << ", mark of " << all[i]->node->GetName();
        }
    }
}

// The merged request of an operation repaints exactly the smallest rectangle holding what
// one request per box and line would have repainted, with one call.
TEST_F(RandomDiagramTest, AnOperationOnManyBoxesRepaintsTheirAreaInOneRequest) {
    std::mt19937 random(77);
    MakeRandomDiagram(random, 120);
    DiagramSelection selection(*client);
    const NodeList& all = client->AllNodes();
    for (int step = 0; step < 60; ++step) {
        std::vector<bool> before;
        for (int i = 0; i < all.Count(); ++i) before.push_back(all[i]->selected);
        Validate();
        const long long calls = RepaintCalls();
        const RECT region = RandomRegion(random);
        const unsigned op = random() % 4;
        if (op == 0) selection.SelectRegion(region);
        if (op == 1) selection.DeselectRegion(region);
        if (op == 2) selection.InvertSelection(1);
        if (op == 3) selection.SelectAll();
        const RECT merged = UpdateRect();
        // None is allowed as well as one: an operation that changes no mark need not repaint.
        EXPECT_LE(RepaintCalls() - calls, 1) << "op " << op;

        Validate();
        // A box is asked to repaint only if its mark flipped, so a box selected before and after
        // must not widen the merged request either.
        for (int i = 0; i < all.Count(); ++i)
            if (all[i]->selected != before[static_cast<size_t>(i)]) all[i]->InvalidateBox(true, false);
        const RECT oneByOne = UpdateRect();
        // GetUpdateRect gives the bounding rectangle of the update region, so the two ways are
        // compared by their outer edges. Both rectangles are empty when no mark changed or the
        // changed boxes lie outside the client area.
        EXPECT_TRUE(SameRect(merged, oneByOne)) << "op " << op << ": " << RectText(merged) << " for "
                                                << RectText(oneByOne);
    }
}

}  // namespace
}  // namespace quillo::test
