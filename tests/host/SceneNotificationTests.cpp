// The order and content of the notifications host edits send, forward, on undo and on
// redo, with the tree each step leaves behind.
#include "CoreTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace coretest {
namespace {

// One edit with all it should cause. The edit runs on the tree A(B,C),D, where parentheses hold a
// node's children and the top level lists the root's. Log entries read as node name, colon,
// message, and label is the name of the single undo entry the edit leaves.
struct EditCase {
    const char* name;
    std::function<void()> edit;
    const char* shapeAfter;
    Log forward;
    Log undo;  // redo must repeat forward
    const char* label;
};

class EditNotifications : public CoreTest, public ::testing::WithParamInterface<EditCase> {};

// Runs each case forward, back and forward again. Take hands over the log and empties it, so each
// comparison sees only the step just made. Redo is held to the same list as the first run, which
// catches an edit that redoes its work by another route.
TEST_P(EditNotifications, AnEditItsUndoAndItsRedoEachNotifyAndRestoreTheShape) {
    const EditCase& c = GetParam();
    MakeAbcd();
    Recorder rec;
    rec.WatchAll();
    const std::string before = Shape();

    c.edit();
    EXPECT_EQ(rec.Take(), c.forward);
    EXPECT_EQ(Shape(), c.shapeAfter);
    EXPECT_EQ(Labels(), std::vector<std::string>{c.label});

    ASSERT_TRUE(UndoManager::Get().Undo());
    EXPECT_EQ(rec.Take(), c.undo);
    EXPECT_EQ(Shape(), before);

    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_EQ(rec.Take(), c.forward);
    EXPECT_EQ(Shape(), c.shapeAfter);
}

// In Delete, the first four forward entries are B and then C moving, each as a link message from
// the old parent A and one from the root. A's own deletion and the root's link follow. Link and
// Move likewise tell the old parent before the new one, and undo reverses that. Rename reports the
// name already in force, so forward says Bee and undo says B. The last argument makes test names
// from the case names, which must therefore be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Scene, EditNotifications,
    ::testing::Values(
        EditCase{"Create", [] { Scene::Get().CreateNode(NodeKind::Light, "E", Scene::Get().FindByName("A")); },
                 "A(B,C,E),D", {"A:link"}, {"E:deleted", "A:link"}, "Create"},
        // Children go to the root first, then the node is told, then its parent.
        EditCase{"Delete", [] { Scene::Get().DeleteNode(Scene::Get().FindByName("A")); }, "D,B,C",
                 {"A:link", "Scene Root:link", "A:link", "Scene Root:link", "A:deleted", "Scene Root:link"},
                 {"Scene Root:link", "Scene Root:link", "A:link", "Scene Root:link", "A:link"}, "Delete"},
        EditCase{"Link", [] { Scene::Get().Link(Scene::Get().FindByName("D"), Scene::Get().FindByName("B")); },
                 "A(B(D),C)", {"Scene Root:link", "B:link"}, {"B:link", "Scene Root:link"}, "Link"},
        EditCase{"Move", [] { Scene::Get().FindByName("D")->AttachChild(Scene::Get().FindByName("C"), 1); },
                 "A(B),D(C)", {"A:link", "D:link"}, {"D:link", "A:link"}, "Link"},
        EditCase{"Unlink", [] { Scene::Get().FindByName("B")->Detach(0, 1); }, "A(C),D,B",
                 {"A:link", "Scene Root:link"}, {"Scene Root:link", "A:link"}, "Unlink"},
        EditCase{"Rename", [] { Scene::Get().Rename(Scene::Get().FindByName("B"), "Bee"); }, "A(Bee,C),D",
                 {"Bee:name"}, {"B:name"}, "Rename"},
        EditCase{"Hide", [] { Scene::Get().FindByName("C")->Hide(1); }, "A(B,C),D", {"C:change"}, {"C:change"},
                 "Hide"}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// Undo must bring back the very same object, not an equal copy, because plug-ins may hold pointers
// to the node and its app data. The pointers taken before the deletion are therefore compared with
// those found after undo.
TEST_F(CoreTest, UndoneDeletionComesBackAsTheSameNodeAtItsIndexWithItsAppData) {
    MakeAbcd();
    HostNode* b = Find("B");
    void* block = std::malloc(8);
    std::memset(block, 0x5A, 8);
    b->AddAppDataChunk(Class_ID(1, 2), UTILITY_CLASS_ID, 0x300, 8, block);
    AppDataChunk* before = b->GetAppDataChunk(Class_ID(1, 2), UTILITY_CLASS_ID, 0x300);

    Scene::Get().DeleteNode(b);
    // Contains takes the pointer of a node that has left the scene. The undo entry still keeps
    // that node, which is why the same address can return below.
    EXPECT_FALSE(Scene::Get().Contains(b));
    EXPECT_EQ(Shape(), "A(C),D");
    ASSERT_TRUE(UndoManager::Get().Undo());

    EXPECT_EQ(Find("B"), b);
    EXPECT_EQ(Shape(), "A(B,C),D");  // first again, not appended
    AppDataChunk* chunk = b->GetAppDataChunk(Class_ID(1, 2), UTILITY_CLASS_ID, 0x300);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk, before);
    EXPECT_EQ(chunk->length, 8u);
    // The last of the eight bytes, to show that the block came back to its full length.
    EXPECT_EQ(static_cast<unsigned char*>(chunk->data)[7], 0x5A);
}

// Four edits all send the same change message, so only the part bits tell a listener whether
// display state or material has changed.
TEST_F(CoreTest, StateChangesCarryTheirPartBits) {
    MakeAbcd();
    HostNode* b = Find("B");
    Recorder rec;
    rec.WatchAll();
    struct {
        std::function<void()> edit;
        PartID part;
    } cases[] = {
        {[&] { b->Hide(1); }, PART_DISPLAY},
        {[&] { b->Freeze(1); }, PART_DISPLAY},
        {[&] { Scene::Get().SetWireColor(b, RGB(1, 2, 3)); }, PART_DISPLAY},
        {[&] { Scene::Get().SetMaterial(b, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "Red", {1, 0, 0}}); },
         PART_MTL},
    };
    for (auto& c : cases) {
        c.edit();
        // Read before Take, which clears the parts along with the log. That clearing is also why
        // the next case can again expect exactly one.
        ASSERT_EQ(rec.parts.size(), 1u);
        EXPECT_EQ(rec.parts[0], c.part);
        EXPECT_EQ(rec.Take(), Log{"B:change"});
    }
}

TEST_F(CoreTest, SelectionNotifiesEachChangedNodeInsideTheRequest) {
    MakeAbcd();
    HostNode* a = Find("A");
    HostNode* b = Find("B");
    Interface* ip = GetCOREInterface();
    // The notified node already answers its new state.
    Log seen;
    Watcher probe([&](Watcher&, SceneNode* t, RefMessage m, PartID) {
        // Asks the node for its state from inside the notification. If the host told dependents
        // before setting the flag, the log would show B- for a selection.
        if (m == REFMSG_TARGET_SELECTIONCHANGE) seen.push_back(std::string(t->GetName()) + (t->Selected() ? "+" : "-"));
    });
    probe.MakeRefByID(ForeverInterval(), 0, b);
    Recorder rec;
    rec.WatchAll();

    NodeTab tab;
    tab.Append(b);
    tab.Append(a);
    // B is in the table twice on purpose: the second mention finds it selected already, so it must
    // not be told again.
    tab.Append(b);
    ip->SelectNodes(&tab, 1, 1);
    EXPECT_EQ(rec.Take(), (Log{"B:select", "A:select"}));
    ip->SelectNodes(&tab, 1, 1);  // nothing changes, nobody is told
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(Scene::Get().Selection(), (std::vector<HostNode*>{a, b}));  // pre-order

    ip->DeselectNode(a, 1);
    EXPECT_EQ(rec.Take(), Log{"A:select"});
    // B is still selected, so only A is told here, and it now stands after B in selection order.
    // The clear that follows therefore tells B and then A, which gives the three entries expected
    // below.
    ip->SelectNodes(&tab, 1, 0);
    ip->ClearNodeSelection(1);  // in the order the nodes were selected
    EXPECT_EQ(rec.Take(), (Log{"A:select", "B:select", "A:select"}));
    // The probe watches B alone. B was selected once and cleared once in the whole test; the
    // repeated requests and A's changes leave nothing here.
    EXPECT_EQ(seen, (Log{"B+", "B-"}));
    EXPECT_TRUE(Labels().empty());  // selection makes no undo entries
    probe.DeleteAllRefs();
}

TEST_F(CoreTest, DeletingANodeDeselectsItFirst) {
    MakeAbcd();
    HostNode* d = Find("D");
    // Selected before the recorder starts watching, so the D:select in the log can only be the
    // deselection.
    Scene::Get().Select({d}, true);
    Recorder rec;
    rec.WatchAll();
    Scene::Get().DeleteNode(d);
    EXPECT_EQ(rec.Take(), (Log{"D:select", "D:deleted", "Scene Root:link"}));
    EXPECT_TRUE(Scene::Get().Selection().empty());
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// What a plug-in does: a record put while reacting to a host edit joins that edit's own
// entry, and undo runs it before the host's own records (so before the deletion notice).
TEST_F(CoreTest, RecordsPutWhileReactingJoinTheEditsEntry) {
    MakeAbcd();
    Log events;
    // Logs each stage of its life. It keeps a reference to the log, so events has to outlive it;
    // the Make("F") call below sees to that by discarding the redo entry while the test is still
    // running.
    class Mark : public RestoreObj {
    public:
        explicit Mark(Log& l) : log_(l) {}
        ~Mark() override { log_.push_back("mark destroyed"); }
        void Restore(int) override { log_.push_back("mark undo"); }
        void Redo() override { log_.push_back("mark redo"); }

    private:
        Log& log_;
    };
    Watcher parentWatch([&](Watcher&, SceneNode* t, RefMessage m, PartID) {
        if (m != REFMSG_NODE_LINK) return;
        events.push_back(std::string("link, holding ") + (theHold.Holding() ? "yes" : "no"));
        // A has three children only once E has joined B and C. The Holding test keeps redo, which
        // brings E back with no hold open, from putting a second mark.
        if (theHold.Holding() && t->NumberOfChildren() == 3) theHold.Put(new Mark(events));
    });
    parentWatch.MakeRefByID(ForeverInterval(), 0, Find("A"));
    HostNode* e = Make("E", Find("A"));
    Watcher childWatch([&](Watcher&, SceneNode*, RefMessage m, PartID) { events.push_back(MessageName(m)); });
    childWatch.MakeRefByID(ForeverInterval(), 0, e);
    // Still a single entry: the mark went into the hold that was open for Create and made none of
    // its own.
    EXPECT_EQ(Labels(), std::vector<std::string>{"Create"});

    UndoManager::Get().Undo();
    UndoManager::Get().Redo();
    UndoManager::Get().Undo();
    Make("F");  // cuts the redo history
    // Creation gives the first line. Undo runs the mark first, then E's deletion, then A's link.
    // Redo goes the other way, with A's link before the mark, and the second undo repeats the
    // first. F is added under the root, so A's watcher is silent and only the mark's destruction
    // is logged.
    EXPECT_EQ(events, (Log{"link, holding yes", "mark undo", "deleted", "link, holding no", "link, holding no",
                           "mark redo", "mark undo", "deleted", "link, holding no", "mark destroyed"}));
}

// The listener counts finished changes, not notifications: deleting A sends messages for each
// child moved, yet counts as 1. The cases build on each other. After delete, undo and redo, A is
// gone but D is still there for the refused link and the cancelled hold.
TEST_F(CoreTest, TheApplicationHearsOfEachChangeOnce) {
    MakeAbcd();
    int heard = 0;
    Scene::Get().SetChangeListener([&] { ++heard; });
    struct {
        const char* what;
        std::function<void()> act;
        int expected;
    } cases[] = {
        {"delete with children", [] { Scene::Get().DeleteNode(Scene::Get().FindByName("A")); }, 1},
        {"undo", [] { UndoManager::Get().Undo(); }, 1},
        {"redo", [] { UndoManager::Get().Redo(); }, 1},
        {"refused link", [] { Scene::Get().Link(Scene::Get().Root(), Scene::Get().FindByName("D")); }, 0},
        {"cancelled hold",
         [] {
             // Hiding D is one change and Cancel taking it back is another, hence the 2 expected
             // for this case.
             theHold.Begin();
             Scene::Get().FindByName("D")->Hide(1);
             theHold.Cancel();
         },
         2},
        {"hide flags", [] { Scene::Get().SetHideFlags(HIDE_CAMERAS); }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard = 0;
        c.act();
        EXPECT_EQ(heard, c.expected);
    }
    // The scene outlives this test, and the listener refers to the local counter, so it has to be
    // taken off before the counter goes out of scope.
    Scene::Get().SetChangeListener(nullptr);
}

// Once per selection request, from any caller, and for a deleted node's deselection; never
// as a change of the scene.
TEST_F(CoreTest, TheApplicationHearsOfEachSelectionChangeOnce) {
    MakeAbcd();
    int selections = 0, changes = 0;
    Scene::Get().SetSelectionListener([&] { ++selections; });
    Scene::Get().SetChangeListener([&] { ++changes; });
    HostNode* a = Find("A");
    HostNode* b = Find("B");
    NodeTab both;
    SceneNode* pair[] = {a, b};
    both.Append(2, pair);
    // Each case starts from the selection the one before it left. Selecting the same pair again
    // counts 0, and deselecting B leaves only A selected, so deleting A changes both the selection
    // and the scene. Undoing that restores both, for 1 and 1 again.
    struct {
        const char* what;
        std::function<void()> act;
        int selections, changes;
    } cases[] = {
        {"select two", [&] { Scene::Get().Select({a, b}, true); }, 1, 0},
        {"select them again", [&] { Scene::Get().Select({a, b}, true); }, 0, 0},
        {"clear", [] { Scene::Get().ClearSelection(); }, 1, 0},
        {"a plug-in's request", [&] { GetCOREInterface()->SelectNodes(&both, 1, 0); }, 1, 0},
        {"a plug-in deselects one", [&] { GetCOREInterface()->DeselectNode(b, 0); }, 1, 0},
        {"delete the selected", [&] { Scene::Get().DeleteNode(a); }, 1, 1},
        {"undo: it comes back selected, as it went", [] { UndoManager::Get().Undo(); }, 1, 1},
        {"undo a selected node's creation",
         [] {
             // Making E is one scene change and selecting it one selection change. Undoing the
             // creation then removes a selected node, which adds one of each and gives 2 and 2.
             HostNode* e = Make("E");
             Scene::Get().Select({e}, true);
             UndoManager::Get().Undo();
         },
         2, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counters start again at zero, so a case answers only for its own calls.
        selections = changes = 0;
        c.act();
        EXPECT_EQ(selections, c.selections);
        EXPECT_EQ(changes, c.changes);
    }
    Scene::Get().SetSelectionListener(nullptr);
    Scene::Get().SetChangeListener(nullptr);
}

}  // namespace
TEST_F(CoreTest, ResetKeepsTheRootAndDeletesEveryOtherNodeLeavesFirst) {
    MakeAbcd();
    Scene::Get().Select({Find("C")}, true);
    HostNode* root = Scene::Get().Root();
    Recorder recorder;
    recorder.WatchAll();
    Scene::Get().Reset();
    // The root is kept as the same object, which lets its dependents stay registered across the
    // reset. The last check of the test relies on that.
    EXPECT_EQ(Scene::Get().Root(), root);
    EXPECT_EQ(root->NumberOfChildren(), 0);
    // The root is included in the count, so an empty scene has 1 node.
    EXPECT_EQ(Scene::Get().NodeCount(), 1u);
    // Last in pre-order first, so no node outlives its children; C is deselected before
    // it goes, and each parent's dependents hear of each child while it still exists.
    EXPECT_EQ(recorder.Take(), (Log{"D:deleted", "Scene Root:link", "C:select", "C:deleted", "A:link",
                                    "B:deleted", "A:link", "A:deleted", "Scene Root:link"}));
    // The root goes on notifying its dependents about the new scene.
    Make("E");
    EXPECT_EQ(recorder.Take(), (Log{"Scene Root:link"}));
}

}  // namespace coretest

namespace coretest {
namespace {

TEST_F(CoreTest, HidingACategoryTellsItsNodesThatAreNotHiddenAlready) {
    HostNode* omni = Make("Omni", nullptr, NodeKind::Light);
    HostNode* spot = Make("Spot", nullptr, NodeKind::Light);
    Make("Box");
    // Hidden by its own flag before the recorder starts. Hiding all lights then changes nothing
    // about what is seen of Spot, so only Omni may report a change.
    spot->Hide(1);
    Recorder recorder;
    recorder.WatchAll();
    Scene::Get().SetHideFlags(HIDE_LIGHTS);
    // Reads the log directly instead of through Take, which would also clear the parts compared on
    // the next line.
    EXPECT_EQ(recorder.log, (Log{"Omni:change"}));
    EXPECT_EQ(recorder.parts, (std::vector<PartID>{PART_DISPLAY}));
    recorder.Take();
    // The three hidden queries differ: own flag (IsHidden with no flags), hidden from
    // view (IsNodeHidden), hidden by given flags.
    EXPECT_EQ(omni->IsHidden(0, 0), 0);
    EXPECT_EQ(omni->IsNodeHidden(0), 1);
    EXPECT_EQ(omni->IsHidden(HIDE_LIGHTS, 0), 1);
    Scene::Get().SetHideFlags(HIDE_LIGHTS | HIDE_CAMERAS);  // no light changes
    EXPECT_TRUE(recorder.Take().empty());
    Scene::Get().SetHideFlags(0);
    // Clearing the category brings Omni back into view. Spot keeps its own flag, so it sends
    // nothing and still answers as hidden below.
    EXPECT_EQ(recorder.Take(), (Log{"Omni:change"}));
    EXPECT_EQ(omni->IsNodeHidden(0), 0);
    EXPECT_EQ(spot->IsNodeHidden(0), 1);
}

TEST_F(CoreTest, MaterialColoursFollowTheirKeysAndTheKeysUndo) {
    HostNode* box = Make("Box");
    // A key needs a material to belong to. Without one the call returns false, and it must leave
    // no undo entry, or the count of undos at the end would be off.
    EXPECT_FALSE(Scene::Get().SetMaterialKey(box, 0, Color{1, 1, 1}));  // no material yet
    Scene::Get().SetMaterial(box, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "Glow", Color{0.5f, 0.5f, 0.5f}});
    ASSERT_TRUE(Scene::Get().SetMaterialKey(box, 100, Color{1, 0, 0}));
    // Added after the key at 100 but earlier in time, so the colours below also depend on keys
    // being taken in time order, not in the order they were set.
    ASSERT_TRUE(Scene::Get().SetMaterialKey(box, -100, Color{0, 0, 1}));
    // Nodes with equal materials share one: the node's material is asked for after each edit.
    auto colour = [box](TimeValue t) { return box->GetMaterial()->GetColor(t); };
    // Between the keys the colour is a straight blend. At 50 the share is (50 + 100) / 200 = 0.75,
    // so red is 0.75 and blue 1 - 0.75 = 0.25. Outside the keys the nearest one holds, however far
    // away the time is.
    struct {
        TimeValue t;
        float r, b;
    } cases[] = {{-1000, 0, 1}, {-100, 0, 1}, {0, 0.5f, 0.5f}, {50, 0.75f, 0.25f}, {100, 1, 0}, {2000000000, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(colour(c.t).r, c.r) << c.t;
        EXPECT_FLOAT_EQ(colour(c.t).b, c.b) << c.t;
    }
    Scene::Get().SetMaterialKey(box, 100, Color{0, 1, 0});  // a key at the same time is replaced
    EXPECT_EQ(box->MaterialInfo()->keys.size(), 2u);
    EXPECT_FLOAT_EQ(colour(100).g, 1.0f);
    // Takes back only the replacement, so the red key at 100 returns. The next two undos remove
    // the two keys themselves, and with none left the material's own 0.5 shows again.
    UndoManager::Get().Undo();
    EXPECT_FLOAT_EQ(colour(100).r, 1.0f);
    UndoManager::Get().Undo();
    UndoManager::Get().Undo();
    EXPECT_TRUE(box->MaterialInfo()->keys.empty());
    EXPECT_FLOAT_EQ(colour(100).r, 0.5f);
}

// Two nodes look at aim, but TargetedBy names only one of them. When A lets go, the answer passes
// to B. Nothing on B itself was edited, yet its dependents must hear a change, because what they
// show about B depends on that answer.
TEST_F(CoreTest, ALookerNamedBackAnewHearsOfIt) {
    HostNode* a = Make("A");
    HostNode* b = Make("B");
    HostNode* aim = Make("Aim");
    Scene::Get().SetTarget(a, aim);
    Scene::Get().SetTarget(b, aim);
    Recorder recorder;
    recorder.WatchAll();
    Scene::Get().SetTarget(a, nullptr);  // aim now names b back: b's line appears
    Log heard = recorder.Take();
    // Looks for the one entry instead of comparing the whole log, so other messages from the same
    // edit are allowed.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "B:change"), heard.end());
    EXPECT_EQ(aim->TargetedBy(), b);
}

}  // namespace
}  // namespace coretest
