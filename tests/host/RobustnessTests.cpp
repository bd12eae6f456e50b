// Bad calls do nothing, refused links change and tell nothing, and the scene holds
// together through long random edit sequences, very deep chains and very wide parents.
#include "CoreTestSupport.h"

#include <algorithm>
#include <random>

namespace coretest {
namespace {

TEST_F(CoreTest, RefusedAttachesChangeAndTellNothing) {
    MakeAbcd();
    HostNode* a = Find("A");
    HostNode* b = Find("B");
    HostNode* root = Scene::Get().Root();
    Scene::Get().DeleteNode(Find("D"));
    // Find searches only the scene, so a deleted node isn't found. After the undo it can be looked
    // up by name again.
    HostNode* deleted = Find("D");
    EXPECT_EQ(deleted, nullptr);
    UndoManager::Get().Undo();
    HostNode* d = Find("D");
    Scene::Get().DeleteNode(d);  // d stays allocated: the undo entry names it
    // Taken after the second deletion, so the labels include that entry and later comparisons show
    // only what the cases add.
    const auto labels = Labels();
    struct Case {
        const char* what;
        SceneNode* parent;
        SceneNode* child;
    } cases[] = {
        {"under its child", b, a},   {"under itself", a, a},       {"the root", a, root},
        {"null child", a, nullptr},  {"deleted child", a, d},      {"under a deleted node", d, b},
    };
    Recorder rec;
    // The recorder starts watching once the setup is done, so anything it hears comes from a
    // refused call.
    rec.WatchAll();
    const std::string before = Fingerprint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.parent) {
            // Both ways in are tried for each pair: AttachChild answers 0 and Link answers false,
            // and neither may notify, change the tree or add an undo entry.
            EXPECT_EQ(c.parent->AttachChild(c.child, 1), 0);
        }
        EXPECT_FALSE(Scene::Get().Link(static_cast<HostNode*>(c.child), static_cast<HostNode*>(c.parent)));
        EXPECT_TRUE(rec.Take().empty());
        EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(Labels(), labels);
    }
    EXPECT_FALSE(Scene::Get().Link(a, nullptr));
    // Attaching where it already is: accepted, nothing to do.
    EXPECT_EQ(a->AttachChild(b, 1), 1);
    // Accepting a link that already exists must still be silent: no notification and no new undo
    // label.
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(Labels(), labels);
}

TEST_F(CoreTest, BadCallsDoNothingAndNeverCrash) {
    MakeAbcd();
    HostNode* a = Find("A");
    HostNode* c = Find("C");
    Scene::Get().DeleteNode(c);  // kept alive by its undo entry
    // These two snapshots include the deletion of C and are what the scene has to look like after
    // each of the calls below.
    const auto labels = Labels();
    const std::string before = Fingerprint();
    Interface* ip = GetCOREInterface();
    Scene& s = Scene::Get();
    HostNode* root = s.Root();
    // Each entry is a separate function so that it can be run and checked by itself. Between them
    // they use null, the root, a deleted node, a node that isn't a group head and indexes out of
    // range. The named set entry removes the set it makes, which leaves the scene as it was.
    std::function<void()> calls[] = {
        [&] { EXPECT_EQ(a->GetChildNode(-1), nullptr); },
        [&] { EXPECT_EQ(a->GetChildNode(a->NumberOfChildren()), nullptr); },
        [&] { EXPECT_EQ(root->GetParentNode(), nullptr); },
        [&] { EXPECT_EQ(s.CreateNode(NodeKind::Root, "Root2"), nullptr); },
        [&] { EXPECT_EQ(s.CreateNode(NodeKind::Geometry, "x", c), nullptr); },
        [&] { s.DeleteNode(nullptr); },
        [&] { s.DeleteNode(root); },
        [&] { s.DeleteNode(c); },
        [&] { s.Unlink(nullptr); },
        [&] { s.Unlink(root); },
        [&] { s.Rename(nullptr, "x"); },
        [&] { s.Rename(c, "x"); },
        [&] { s.SetHidden(nullptr, true); },
        [&] { s.SetHidden(root, true); },
        [&] { root->Hide(1); root->Freeze(1); root->Detach(0, 1); root->SetGroupMember(1); },
        [&] { c->Hide(1); c->Freeze(1); c->Detach(0, 1); c->SetGroupMember(1); },
        [&] { EXPECT_EQ(c->AttachChild(a, 1), 0); },
        [&] { s.SetFrozen(nullptr, true); },
        [&] { s.SetWireColor(nullptr, 0); },
        [&] { s.SetMaterial(nullptr, std::nullopt); },
        [&] { s.SetTarget(nullptr, a); },
        [&] { s.SetTarget(a, a); },
        [&] { s.SetTarget(a, c); },
        [&] { s.SetTarget(a, root); },
        [&] { s.SetGroupMember(nullptr, true); },
        [&] { s.SetGroupHead(nullptr, true); },
        [&] { s.SetGroupOpen(a, true); },  // not a head
        [&] { s.Select({nullptr, c, root}, true); },
        [&] { s.Ungroup({nullptr, a}); s.Explode({nullptr}); s.OpenGroups({nullptr, c}); s.CloseGroups({root}); },
        [&] { s.SetNamedSet("n", {nullptr, c}); EXPECT_TRUE(s.NamedSetNodes(0).empty()); s.RemoveNamedSet("n"); },
        [&] { EXPECT_EQ(s.NamedSetName(5), ""); EXPECT_TRUE(s.NamedSetNodes(-1).empty()); },
        [&] { EXPECT_FALSE(s.Contains(nullptr)); EXPECT_FALSE(s.Contains(c)); },
        [&] { ip->SelectNodes(nullptr, 1, 1); ip->DeselectNode(nullptr, 1); ip->DeselectNode(c, 1); },
        [&] { NodeTab t; t.Append(nullptr); t.Append(c); ip->SelectNodes(&t, 1, 1); ip->OpenGroup(&t, 0); },
        [&] { ip->CloseGroup(nullptr, 1); ip->ExplodeNodes(nullptr); ip->OpenGroup(nullptr, 1); },
        [&] { EXPECT_EQ(ip->NamedSelectionSetName(0), nullptr); },
        [&] { EXPECT_EQ(UndoManager::Get().Redo(), false); },
    };
    for (size_t i = 0; i < sizeof(calls) / sizeof(calls[0]); ++i) {
        // The trace gives the position of the call in the array, which tells which entry failed.
        SCOPED_TRACE(i);
        calls[i]();
        // Checked after each call and not once at the end, so a change is blamed on the call that
        // made it and two calls can't cancel each other out.
        EXPECT_EQ(Fingerprint(), before);
        EXPECT_EQ(Labels(), labels);
    }
    // C is outside the scene, so its own flag is read directly to show that the Hide call above
    // didn't reach it.
    EXPECT_FALSE(c->IsHiddenFlag());
    EXPECT_TRUE(s.Selection().empty());
}

// Random edits, undos and redos; after every step the tree is consistent, every link
// notification reports a child count changed by at most one, and undoing everything
// gives back the first scene.
TEST_F(CoreTest, RandomEditsKeepTheTreeConsistentAndUndoToTheStart) {
    // The fixed seed makes the engine give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 rng(20261222);
    // Every third node goes under the root and the others under the node with half their number:
    // N0, N3 and N6 are at the top, N1 is under N0, N2 under N1, N4 and N5 under N2, and N7 under
    // N3.
    for (int i = 0; i < 8; ++i) Make("N" + std::to_string(i), i % 3 ? Find("N" + std::to_string(i / 2)) : nullptr);
    // The setup must not be undoable, or undoing everything at the end would go back past the
    // start fingerprint.
    UndoManager::Get().Clear();
    const std::string start = Fingerprint();

    std::unordered_map<SceneNode*, int> seenCounts;
    int jumps = 0;
    std::vector<std::unique_ptr<Watcher>> watchers;
    // Registers one watcher per node and remembers its child count. On each link notification the
    // count may differ from the last one by at most one. A larger step would mean that several
    // children moved before dependents were told.
    auto watch = [&](SceneNode* n) {
        if (seenCounts.count(n)) return;
        seenCounts[n] = n->NumberOfChildren();
        watchers.push_back(std::make_unique<Watcher>([&](Watcher&, SceneNode* t, RefMessage m, PartID) {
            // Other messages are ignored, since only link changes are expected to go with a new
            // child count.
            if (m != REFMSG_NODE_LINK) return;
            int now = t->NumberOfChildren();
            if (std::abs(now - seenCounts[t]) > 1) ++jumps;
            seenCounts[t] = now;
        }));
        watchers.back()->MakeRefByID(ForeverInterval(), 0, n);
    };
    // The root is in the list, so it is never empty and the remainder is always defined. It also
    // means that some edits are drawn on the root or on a node and itself, and these must be
    // refused without harm.
    auto pick = [&]() -> HostNode* {
        auto all = Scene::Get().PreOrder();
        return all[rng() % all.size()];
    };
    int created = 0;
    for (int step = 0; step < 1500; ++step) {
        // Nodes created or brought back by the previous step get their watchers here, before the
        // next edit can change their child counts.
        for (HostNode* n : Scene::Get().PreOrder()) watch(n);
        switch (rng() % 10) {
            case 0: Make("M" + std::to_string(created++), pick()); break;
            case 1: Scene::Get().DeleteNode(pick()); break;
            case 2: Scene::Get().Link(pick(), pick()); break;
            case 3: Scene::Get().Unlink(pick()); break;
            case 4: Scene::Get().Group({pick(), pick()}, ""); break;
            case 5: UndoManager::Get().Undo(); break;
            case 6: UndoManager::Get().Redo(); break;
            case 7: Scene::Get().SetTarget(pick(), pick()); break;
            case 8: Scene::Get().Select({pick(), pick()}, rng() % 2 == 0); break;
            case 9: Scene::Get().ClearSelection(); break;
        }
        // The selection count and the selection list are two answers to one question and must
        // agree after each edit.
        ASSERT_EQ(Scene::Get().SelectionCount(), Scene::Get().Selection().size());
        std::vector<HostNode*> visited;
        Scene::Get().VisitPreOrder([&](HostNode* n) {
            visited.push_back(n);
            return true;
        });
        ASSERT_EQ(visited, Scene::Get().PreOrder());
        const size_t stopAt = rng() % visited.size();
        size_t seen = 0;
        // The visitor returns false on the node numbered stopAt, and the walk must end there. With
        // stopAt 0 it is called once, so seen ends at 1.
        Scene::Get().VisitPreOrder([&](HostNode*) { return seen++ < stopAt; });
        ASSERT_EQ(seen, stopAt + 1);
        // Consistency: parents list their children exactly once, at the index they answer.
        size_t count = 0;
        for (HostNode* n : Scene::Get().PreOrder()) {
            ++count;
            for (int i = 0; i < n->NumberOfChildren(); ++i) {
                // Each child has to name this node as its parent, so a link changed on one side
                // only is caught.
                ASSERT_EQ(n->GetChildNode(i)->GetParentNode(), n);
                ASSERT_EQ(n->Children()[i], n->GetChildNode(i));
            }
            // Every node looking at a target is one of its lookers, once; the lookers look at it.
            if (n->Target()) {
                const std::vector<HostNode*> lookers = n->Target()->Lookers();
                ASSERT_EQ(std::count(lookers.begin(), lookers.end(), n), 1);
            }
            for (HostNode* looker : n->Lookers()) ASSERT_EQ(looker->Target(), n);
            // The node named back is the one that looked first, or null when no one is looking.
            ASSERT_EQ(n->TargetedBy(), n->Lookers().empty() ? nullptr : n->Lookers().front());
        }
        // The walk must reach as many nodes as the scene says it has, so a node counted but cut
        // off from the root would show.
        ASSERT_EQ(count, Scene::Get().NodeCount());
    }
    EXPECT_EQ(jumps, 0);
    while (UndoManager::Get().Undo()) continue;
    // Undoing every entry must restore all that the fingerprint covers, whatever mix of edits,
    // undos and redos came before.
    EXPECT_EQ(Fingerprint(), start);
    watchers.clear();
}

TEST_F(CoreTest, ADeepChainIsWalkedAndResetWithoutRecursion) {
    // Recording is off while the chain is built, so the history doesn't fill with 100000
    // creations. It is on again before the delete, which has to be undone.
    Scene::Get().SetUndoRecording(false);
    HostNode* parent = nullptr;
    // Each new node is the parent of the next. The first has a null parent and goes under the
    // root, so the depth equals the number of nodes made.
    for (int i = 0; i < 100000; ++i) parent = Make("n", parent);
    Scene::Get().SetUndoRecording(true);
    // The 100000 nodes and the root.
    EXPECT_EQ(Scene::Get().PreOrder().size(), 100001u);
    // Linking near the top checks the whole chain for a cycle, and refuses.
    HostNode* top = Scene::Get().Root()->Children()[0];
    // At this point parent is the deepest node, so the link would close the whole chain into a
    // loop.
    EXPECT_FALSE(Scene::Get().Link(top, parent));
    Scene::Get().DeleteNode(top);
    UndoManager::Get().Undo();
    // Destroying a chain this deep with one nested call per level could run out of stack.
    Scene::Get().Reset();
    EXPECT_EQ(Scene::Get().NodeCount(), 1u);
}

// A wide parent losing every third child in one entry, then getting them back in order.
TEST_F(CoreTest, AWideParentKeepsItsChildOrderThroughBulkDeleteAndUndo) {
    Scene::Get().SetUndoRecording(false);
    HostNode* wide = Make("wide");
    std::vector<HostNode*> kids;
    // The list is filled in child order, so kids[i] is the node expected at index i.
    for (int i = 0; i < 30000; ++i) kids.push_back(Make("k", wide));
    Scene::Get().SetUndoRecording(true);
    // Begin and Accept put the 10000 deletions into one entry, so a single Undo or Redo moves all
    // of them.
    theHold.Begin();
    for (size_t i = 0; i < kids.size(); i += 3) Scene::Get().DeleteNode(kids[i]);
    theHold.Accept("Delete");
    // Indexes 0, 3, 6 and so on were deleted, 10000 of 30000. The first survivor is kids[1], and
    // kids[29999] stays last because 29999 leaves 2 when divided by 3.
    ASSERT_EQ(wide->NumberOfChildren(), 20000);
    EXPECT_EQ(wide->GetChildNode(0), kids[1]);
    EXPECT_EQ(wide->GetChildNode(19999), kids[29999]);
    UndoManager::Get().Undo();
    // Compares pointers, so the same nodes must be back, each in its old place between its
    // neighbours.
    ASSERT_EQ(wide->Children(), kids);
    UndoManager::Get().Redo();
    // After the redo the survivors begin with kids 1, 2 and 4, so index 2 holds kids[4].
    EXPECT_EQ(wide->GetChildNode(2), kids[4]);
}

}  // namespace
}  // namespace coretest
