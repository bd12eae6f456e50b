// The group commands: the node table each hands the host (the selection in its order, or
// the context box), the extra arguments, the redraw, and a group member standing for its
// group when ungrouping and exploding.
#include "SelectionFixture.h"

namespace quillo::test {
namespace {

// The fixture turns a selection or context box into a command run and then reads back what the
// recording host was handed. `Commands()` builds a new `GroupCommands` on every call, so only the
// client, scene and host carry state from one run to the next.
class GroupCommandTest : public SelectionTest {
protected:
    GroupCommands Commands() { return GroupCommands(*client); }
};

TEST_F(GroupCommandTest, GroupingHandsTheHostTheSelectionInItsOrder) {
    SelectInDiagram({"Camera01", "Line01", "Point01"});
    Commands().GroupSelected();
    // Stops here on any other count, since the next line reads `groups[0]`.
    ASSERT_EQ(host.groups.size(), 1u);
    const RecordingHost::GroupCall& call = host.groups[0];
    EXPECT_EQ(call.operation, "group");
    EXPECT_EQ(call.nodes, (Names{"Camera01", "Line01", "Point01"}));
    EXPECT_TRUE(call.nullName);
    EXPECT_EQ(call.extra, 1);
    EXPECT_EQ(host.redraws, 1);
    HostNode* head = scene().FindByName("Group01");
    ASSERT_NE(head, nullptr) << "without a prompt the host picks a name";
    std::vector<std::string> members;
    for (HostNode* n : head->Children()) members.push_back(n->Name());
    // The children of the new head keep the order in which the nodes were selected.
    EXPECT_EQ(members, (Names{"Camera01", "Line01", "Point01"}));
    EXPECT_EQ(HostSelected(), Names{"Group01"});
}

TEST_F(GroupCommandTest, EachCommandTakesTheSelectionOrTheContextBox) {
    struct Case {
        void (GroupCommands::*run)();
        const char* operation;
        int extra;
    } cases[] = {
        {&GroupCommands::UngroupSelected, "ungroup", 0}, {&GroupCommands::OpenSelected, "open", 1},
        {&GroupCommands::CloseSelected, "close", 1},     {&GroupCommands::ExplodeSelected, "explode", 0},
        {&GroupCommands::GroupSelected, "group", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The recorded calls and redraws start from zero for each case, so the counts below hold
        // for one command only.
        host.Forget();
        // The previous case leaves its boxes selected; without this the first run would not be the
        // empty one.
        Selection().ClearSelection(true);
        (Commands().*c.run)();
        EXPECT_TRUE(host.groups.empty()) << "from the menu bar with nothing selected";
        EXPECT_EQ(host.redraws, 1) << "the viewports are redrawn all the same";

        client->contextNode = W("Wind01");
        (Commands().*c.run)();
        // With the context box gone, the next run has only the selection to go by.
        client->contextNode = nullptr;
        SelectInDiagram({"Sphere01", "Box01"});
        (Commands().*c.run)();
        // Three runs but two calls: the run with nothing selected adds none, so index 0 is the
        // context box and index 1 the selection.
        ASSERT_EQ(host.groups.size(), 2u);
        EXPECT_EQ(host.groups[0].nodes, Names{"Wind01"});
        EXPECT_EQ(host.groups[1].nodes, (Names{"Sphere01", "Box01"}));
        EXPECT_EQ(host.groups[1].operation, c.operation);
        EXPECT_EQ(host.groups[1].extra, c.extra);
        // One redraw for each of the three runs, the empty one included.
        EXPECT_EQ(host.redraws, 3);
    }
}

TEST_F(GroupCommandTest, AMemberStandsForItsGroup) {
    // `Inner` is made first and ends up inside `Outer`, which gives the explode step below a
    // nested group to open.
    HostNode* inner = scene().Group({scene().FindByName("Sphere01")}, "Inner");
    HostNode* outer = scene().Group({scene().FindByName("Box01"), scene().FindByName("Camera01")}, "Outer");
    ASSERT_TRUE(inner && outer);
    // Only a member is selected, not the group's head, so the command has to find `Outer` from it.
    SelectInDiagram({"Camera01"});
    Commands().UngroupSelected();
    EXPECT_FALSE(scene().Contains(outer)) << "the member's group is ungrouped";
    EXPECT_TRUE(scene().Contains(inner));
    EXPECT_EQ(scene().FindByName("Camera01")->Parent(), scene().Root());

    // Undo brings `Outer` back; the second half needs the nested groups whole again.
    hostcore::UndoManager::Get().Undo();
    Selection().ClearSelection(true);
    SelectInDiagram({"Light01"});  // a member of Outer, below Box01
    Commands().ExplodeSelected();
    EXPECT_FALSE(scene().Contains(outer));
    EXPECT_FALSE(scene().Contains(inner)) << "exploding opens every group inside";
    // `Sphere01` belonged to `Inner`, so its freedom shows that the nested group was opened too.
    EXPECT_FALSE(scene().FindByName("Sphere01")->GroupMember());
}

}  // namespace
}  // namespace quillo::test
