// The node commands against the host's real scene and undo: what each does to the scene,
// the undo entries and labels they make (one per node, or one per command), nothing of
// their own inside an outer hold, the context box when nothing is selected, refused links,
// and every selected box edited while the table shrinks under the loop.
#include "SelectionFixture.h"

#include "commands/NodeEdits.h"
#include "interaction/HitTest.h"

namespace quillo::test {
namespace {

using Labels = std::vector<std::string>;

class NodeCommandTest : public SelectionTest {
protected:
    // Built anew for each call over the same client, so a test steers the next command just by
    // setting contextNode or autoSync on the client.
    NodeCommands Commands() { return NodeCommands(*client); }
    static HostNode* N(const std::string& name) { return scene().FindByName(name); }
};

TEST_F(NodeCommandTest, EachNodeEditMakesItsOwnEntry) {
    // The order of the rows matters: the scene is not reset between them, so Unhide and Unfreeze
    // need the row before them to have set the flag they clear.
    struct Case {
        const char* label;
        void (NodeCommands::*run)();
        std::function<bool(HostNode*)> done;
    } cases[] = {
        {"QV Hide", &NodeCommands::HideSelected, [](HostNode* n) { return n->IsHiddenFlag(); }},
        {"QV Unhide", &NodeCommands::UnhideSelected, [](HostNode* n) { return !n->IsHiddenFlag(); }},
        {"QV Freeze", &NodeCommands::FreezeSelected, [](HostNode* n) { return n->IsFrozenFlag(); }},
        {"QV Unfreeze", &NodeCommands::UnfreezeSelected, [](HostNode* n) { return !n->IsFrozenFlag(); }},
        {"QV Unlink", &NodeCommands::UnlinkSelected, [](HostNode* n) { return n->Parent() == scene().Root(); }},
    };
    scene().Link(N("Camera01"), N("Point01"));  // so that all three have a parent to leave
    SelectInDiagram({"Sphere01", "Light01", "Camera01"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Entries and redraws are counted per row; left uncleared, the second row would find six
        // labels instead of three.
        hostcore::UndoManager::Get().Clear();
        host.Forget();
        const int postEdits = N("Sphere01")->PostEditCount();
        (Commands().*c.run)();
        // Parentheses pick the count constructor: three copies of the label, one for each selected
        // node.
        EXPECT_EQ(UndoLabels(), Labels(3, c.label));
        for (const char* name : {"Sphere01", "Light01", "Camera01"}) EXPECT_TRUE(c.done(N(name))) << name;
        EXPECT_EQ(N("Sphere01")->PostEditCount(), postEdits + 1);
        // Three nodes are edited, but the view is redrawn once per command, not once per node.
        EXPECT_EQ(host.redraws, 1);
        EXPECT_FALSE(theHold.Holding());
    }
}

TEST_F(NodeCommandTest, DetachIsOneEntryAndLeavesTheGroups) {
    HostNode* group = scene().Group({N("Sphere01"), N("Light01")}, "G");
    ASSERT_NE(group, nullptr);
    // Camera01 is outside the group, so the one entry has to cover both members and a plain box.
    SelectInDiagram({"Light01", "Sphere01", "Camera01"});
    // Drops whatever the grouping itself recorded, so that only the detach is counted.
    hostcore::UndoManager::Get().Clear();
    Commands().DetachSelected();
    EXPECT_EQ(UndoLabels(), Labels{"QV Unlink"});
    for (const char* name : {"Sphere01", "Light01", "Camera01"}) {
        EXPECT_EQ(N(name)->Parent(), scene().Root()) << name;
        EXPECT_FALSE(N(name)->GroupMember()) << name;
    }
    // A single undo must bring back the parent and the group flag together, as both were recorded
    // under the same entry.
    hostcore::UndoManager::Get().Undo();
    EXPECT_EQ(N("Light01")->Parent(), group);
    EXPECT_TRUE(N("Light01")->GroupMember());
}

TEST_F(NodeCommandTest, InsideAnOuterHoldNothingIsAcceptedButTheOuterEntry) {
    SelectInDiagram({"Sphere01", "Light01", "Camera01"});
    // Not part of the selection and not below it, so the link is a valid one and really puts
    // something into the hold.
    NodeWindow* target = W("Point01");
    const std::function<void()> commands[] = {
        [&] { Commands().HideSelected(); },   [&] { Commands().FreezeSelected(); },
        [&] { Commands().UnlinkSelected(); }, [&] { Commands().DetachSelected(); },
        [&] { Commands().LinkSelectedTo(target); },
    };
    int i = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE("command " + std::to_string(i++));
        hostcore::UndoManager::Get().Clear();
        theHold.Begin();
        // Taken after the test's own Begin, and compared before its Accept, so neither is charged
        // to the command.
        const hostcore::HoldCallCounts before = HoldCalls();
        command();
        const hostcore::HoldCallCounts after = HoldCalls();
        EXPECT_EQ(after.begin, before.begin);
        EXPECT_EQ(after.accept, before.accept);
        EXPECT_EQ(after.cancel, before.cancel);
        EXPECT_GT(after.put, before.put) << "the edits join the outer hold";
        theHold.Accept("Outer");
        EXPECT_EQ(UndoLabels(), Labels{"Outer"});
        // Takes the command back so that the next one starts from the same scene; otherwise Detach
        // would run on boxes that Unlink had already moved to the root.
        hostcore::UndoManager::Get().Undo();
    }
}

TEST_F(NodeCommandTest, WithoutSelectionOnlyTheContextBoxIsEdited) {
    const hostcore::HoldCallCounts before = HoldCalls();
    Commands().HideSelected();
    Commands().DetachSelected();
    Commands().UnlinkSelected();
    Commands().LinkSelectedTo(W("Camera01"));
    const hostcore::HoldCallCounts after = HoldCalls();
    EXPECT_EQ(after.begin, before.begin) << "from the menu bar: no hold is opened";
    EXPECT_TRUE(UndoLabels().empty());
    EXPECT_EQ(host.redraws, 0);

    // With nothing selected, the box the context menu was opened on takes the place of the
    // selection.
    client->contextNode = W("Light01");
    Commands().HideSelected();
    Commands().DetachSelected();
    client->contextNode = nullptr;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Detach uses the same label as Unlink.
    EXPECT_EQ(UndoLabels(), (Labels{"QV Hide", "QV Unlink"}));
    EXPECT_TRUE(N("Light01")->IsHiddenFlag());
    EXPECT_EQ(N("Light01")->Parent(), scene().Root());
    EXPECT_FALSE(N("Sphere01")->IsHiddenFlag());
    EXPECT_EQ(host.redraws, 2);
}

TEST_F(NodeCommandTest, AnOrphanIsNeitherUnlinkedNorLinked) {
    NodeWindow* sphere = W("Sphere01");
    sphere->orphan = true;
    const hostcore::HoldCallCounts before = HoldCalls();
    const int postEdits = N("Sphere01")->PostEditCount();
    // Called directly, past NodeCommands, because the orphan check has to hold in the single edits
    // themselves.
    Unlink(*sphere, true);
    EXPECT_FALSE(LinkTo(*sphere, *W("Camera01"), true));
    EXPECT_EQ(HoldCalls().begin, before.begin);
    EXPECT_EQ(N("Sphere01")->PostEditCount(), postEdits) << "the host is not asked at all";
    EXPECT_EQ(N("Sphere01")->Parent(), box);
}

TEST_F(NodeCommandTest, LinkingTheSelectionIsOneEntryAndRefusedLinksLeaveNone) {
    SelectInDiagram({"Camera01", "Line01", "Wind01"});
    Commands().LinkSelectedTo(W("Point01"));
    EXPECT_EQ(UndoLabels(), Labels{"QV Link"});
    for (const char* name : {"Camera01", "Line01", "Wind01"}) EXPECT_EQ(N(name)->Parent(), N("Point01")) << name;
    EXPECT_EQ(host.redraws, 1);

    // Dropped on a selected box, or on none: nothing, not even a hold.
    const hostcore::HoldCallCounts before = HoldCalls();
    // Camera01 is still selected from above, so it would be linked to itself.
    Commands().LinkSelectedTo(W("Camera01"));
    Commands().LinkSelectedTo(nullptr);
    EXPECT_EQ(HoldCalls().begin, before.begin);

    // Box01 onto its own child would make a cycle: it stays; Camera01 is linked all the same.
    Selection().ClearSelection(true);
    SelectInDiagram({"Box01", "Camera01"});
    hostcore::UndoManager::Get().Clear();
    // One refused link does not undo or block the others: of two boxes one moves, and the command
    // still makes its entry.
    Commands().LinkSelectedTo(W("Sphere01"));
    EXPECT_EQ(N("Box01")->Parent(), scene().Root());
    EXPECT_EQ(N("Camera01")->Parent(), N("Sphere01"));
    EXPECT_EQ(UndoLabels(), Labels{"QV Link"});

    // Only links that would make a cycle: the host is not asked, no hold, no entry.
    Selection().ClearSelection(true);
    SelectInDiagram({"Box01"});
    hostcore::UndoManager::Get().Clear();
    // A fresh count, since the link just made opened a hold of its own.
    const hostcore::HoldCallCounts refused = HoldCalls();
    const int postEdits = N("Box01")->PostEditCount();
    Commands().LinkSelectedTo(W("Camera01"));  // now below Sphere01, below Box01
    EXPECT_EQ(HoldCalls().begin, refused.begin);
    EXPECT_EQ(N("Box01")->PostEditCount(), postEdits);
    EXPECT_TRUE(UndoLabels().empty());
    EXPECT_EQ(N("Box01")->Parent(), scene().Root());
    EXPECT_FALSE(theHold.Holding());
    // A link that is refused on its own keeps its group flag and makes no entry either.
    scene().SetGroupMember(N("Box01"), true);
    // Comes after the flag is set, so that the setup cannot show up as an entry of the refused
    // link.
    hostcore::UndoManager::Get().Clear();
    EXPECT_FALSE(LinkTo(*W("Box01"), *W("Camera01"), true));
    EXPECT_TRUE(N("Box01")->GroupMember());
    EXPECT_TRUE(UndoLabels().empty());
}

TEST_F(NodeCommandTest, EverySelectedBoxIsEditedWhenTheHostDeselectsUnderTheLoop) {
    // A host that deselects what it hides or unlinks, with AutoSync passing it on.
    events.onChange = [](NodeWindow& w, RefMessage message) {
        if (message == REFMSG_CHANGE) scene().Select({static_cast<HostNode*>(w.node)}, false);
    };
    SelectInHost({"Sphere01", "Light01", "Camera01", "Point01"});
    // Brings the host's four nodes into the diagram's selection, and from here on each host
    // deselection shrinks it too.
    Selection().SetAutoSync(KEEP_HOST_SELECTION, true);
    ASSERT_EQ(DiagramSelected().size(), 4u);
    // A loop by index over the live table would skip boxes: once Sphere01 is hidden and dropped,
    // Light01 slides to index 0 and index 1 is Camera01, so Light01 and Point01 would stay
    // visible.
    Commands().HideSelected();
    for (const char* name : {"Sphere01", "Light01", "Camera01", "Point01"}) EXPECT_TRUE(N(name)->IsHiddenFlag()) << name;
    // Shows that the deselections really reached the diagram; without that the test would prove
    // nothing about the loop.
    EXPECT_TRUE(DiagramSelected().empty());
    EXPECT_EQ(UndoLabels().size(), 4u);
}

TEST_F(NodeCommandTest, CollapseAndExpandOnlyFromTheContextMenu) {
    NodeWindow* parent = W("Box01");
    NodeWindow* leaf = W("Camera01");
    SelectInDiagram({"Box01", "Camera01"});
    Commands().CollapseSelected();
    EXPECT_FALSE(parent->collapsed) << "from the menu bar nothing happens";

    // The context box only opens the way: the whole selection is folded, so Box01 collapses
    // although the menu was opened on Camera01.
    client->contextNode = leaf;
    Commands().CollapseSelected();
    EXPECT_TRUE(parent->collapsed);
    EXPECT_FALSE(leaf->collapsed) << "a box without children is never folded";
    Commands().ExpandSelected();
    EXPECT_FALSE(parent->collapsed);

    Selection().ClearSelection(true);
    // Nothing is selected now, so the context box itself is folded.
    client->contextNode = parent;
    Commands().CollapseSelected();
    EXPECT_TRUE(parent->collapsed);
    client->contextNode = nullptr;
    EXPECT_TRUE(UndoLabels().empty()) << "folding is the diagram's only";
}

// The painter's index knows at once: a folded box's descendants are no longer found.
TEST_F(NodeCommandTest, CollapsingHidesTheDescendantsFromTheHitTest) {
    NodeWindow* parent = W("Box01");
    NodeWindow* child = W("Sphere01");
    DiagramPainter painter;
    // One HitTest serves all three queries, so an index left over from before the fold would show
    // up as a wrong hit.
    HitTest hits(*client, painter, nullptr);
    const int x = static_cast<int>((child->Box().left + child->Box().right) / 2);
    const int y = static_cast<int>((child->Box().top + child->Box().bottom) / 2);
    // The starting point must hold, or the check after the collapse would pass for a point that
    // never hit the child.
    ASSERT_EQ(hits.HitBox(x, y, false), child);
    client->contextNode = parent;
    Commands().CollapseSelected();
    client->contextNode = nullptr;
    // Only the child is ruled out, not every hit: another box may lie under the same point.
    EXPECT_NE(hits.HitBox(x, y, false), child);
    client->contextNode = parent;
    Commands().ExpandSelected();
    client->contextNode = nullptr;
    EXPECT_EQ(hits.HitBox(x, y, false), child);
}

TEST_F(NodeCommandTest, NodePropertiesRunTheHostsCommandWithAutoSync) {
    client->contextNode = W("Box01");
    client->autoSync = true;
    Commands().ShowNodeProperties();
    EXPECT_TRUE(host.commands.empty()) << "the context box is not used";
    client->contextNode = nullptr;
    SelectInDiagram({"Box01"});
    Commands().ShowNodeProperties();
    // Braces make a list with this one command; parentheses would make a vector of that many
    // zeros.
    EXPECT_EQ(host.commands, std::vector<int>{HOST_COMMAND_NODE_PROPERTIES});
}

}  // namespace
}  // namespace quillo::test
