// Group, ungroup, open, close and explode: where the head goes, who is a member, and
// what the plug-in's Interface calls pass on.
#include "CoreTestSupport.h"

namespace coretest {
namespace {

// Each test starts from the scene A(B,C),D that MakeAbcd builds, so the expected shapes and member
// lists below can be read against that one starting point.
class GroupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MakeAbcd();
    }
    // Joins the names of flagged members in pre-order, parents before children, with commas
    // between them. No members gives an empty string. A group head appears here only when it is
    // itself a member of another group, as G1 is in the nested test.
    static std::string Members() {
        std::string s;
        for (HostNode* n : Scene::Get().PreOrder())
            if (n->GroupMember()) s += (s.empty() ? "" : ",") + n->Name();
        return s;
    }
};

TEST_F(GroupTest, GroupMakesAHelperHeadUnderTheCommonParent) {
    struct Case {
        std::vector<const char*> nodes;
        const char* shape;
        const char* members;
    } cases[] = {
        {{"B", "C"}, "A(G(B,C)),D", "B,C"},
        {{"C", "D"}, "A(B),G(C,D)", "C,D"},                // different parents: under the root
        {{"A", "B"}, "D,G(A(B,C))", "A,B,C"},              // B rides along with A; all below are members
        {{"B", "Scene Root", "B"}, "A(C,G(B)),D", "B"},    // root and repeats dropped; the head comes last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        std::vector<HostNode*> nodes;
        // "Scene Root" is found by name like other nodes, which is how the last case puts the root
        // in the list.
        for (const char* n : c.nodes) nodes.push_back(Find(n));
        HostNode* head = Scene::Get().Group(nodes, "G");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(Members(), c.members);
        EXPECT_TRUE(head->GroupHead());
        EXPECT_FALSE(head->OpenGroup());
        EXPECT_EQ(head->Kind(), NodeKind::Helper);
        EXPECT_EQ(Labels().back(), "Group");
        // One undo has to take back the new head, the moves and the member flags together, which
        // also gives the next case the starting scene again.
        UndoManager::Get().Undo();
        EXPECT_EQ(Shape(), "A(B,C),D");
        EXPECT_EQ(Members(), "");
    }
    // With nothing groupable left there is no head to return: an empty list and a list of only the
    // root and null both answer null.
    EXPECT_EQ(Scene::Get().Group({}, "G"), nullptr);
    EXPECT_EQ(Scene::Get().Group({Scene::Get().Root(), nullptr}, "G"), nullptr);
}

TEST_F(GroupTest, OpenCloseAndUngroup) {
    HostNode* g = Scene::Get().Group({Find("B"), Find("C")}, "G");
    HostNode* b = Find("B");
    Scene::Get().OpenGroups({b});  // a member opens its group
    EXPECT_TRUE(g->IsOpenGroupHead());
    EXPECT_TRUE(b->IsOpenGroupMember());
    EXPECT_FALSE(Find("D")->IsOpenGroupMember());
    Scene::Get().CloseGroups({g});
    EXPECT_FALSE(g->IsOpenGroupHead());
    EXPECT_FALSE(b->IsOpenGroupMember());
    EXPECT_TRUE(b->IsGroupMember());

    // The group is opened again first, so that the undo below can show that the open state comes
    // back along with the tree.
    Scene::Get().OpenGroups({g});
    Scene::Get().Ungroup({g, Find("D")});  // D is no head: ignored
    EXPECT_EQ(Shape(), "A(B,C),D");
    EXPECT_EQ(Members(), "");
    // The pointer is still good for this question after the head has left the scene, and the undo
    // brings back the same node at the same address.
    EXPECT_FALSE(Scene::Get().Contains(g));
    EXPECT_EQ(Labels().back(), "Ungroup");
    UndoManager::Get().Undo();
    EXPECT_EQ(Shape(), "A(G(B,C)),D");
    EXPECT_TRUE(g->IsOpenGroupHead());
    EXPECT_EQ(Members(), "B,C");
}

TEST_F(GroupTest, NestedGroupsUngroupOneLevelAndExplodeAll) {
    HostNode* inner = Scene::Get().Group({Find("B")}, "G1");
    HostNode* outer = Scene::Get().Group({inner, Find("C")}, "G2");
    EXPECT_EQ(Shape(), "A(G2(G1(B),C)),D");
    EXPECT_EQ(Members(), "G1,B,C");

    // Only the outer head goes. G1 stops being a member because its own group is gone, while B
    // keeps its flag because its head remains.
    Scene::Get().Ungroup({outer});
    EXPECT_EQ(Shape(), "A(G1(B),C),D");
    EXPECT_EQ(Members(), "B");  // still in G1
    UndoManager::Get().Undo();

    // Explode dissolves the inner head as well. C comes out before B here, unlike the B,C order
    // that a single-level ungroup leaves.
    Scene::Get().Explode({outer});
    EXPECT_EQ(Shape(), "A(C,B),D");
    EXPECT_EQ(Members(), "");
    EXPECT_EQ(Labels().back(), "Explode");
    UndoManager::Get().Undo();
    EXPECT_EQ(Shape(), "A(G2(G1(B),C)),D");
    EXPECT_EQ(Members(), "G1,B,C");
}

TEST_F(GroupTest, DeletingAHeadReleasesItsMembersToTheRoot) {
    HostNode* g = Scene::Get().Group({Find("B"), Find("C")}, "G");
    // The former members go to the end of the root's children, after D, and not back to A where
    // the group stood.
    Scene::Get().DeleteNode(g);
    EXPECT_EQ(Shape(), "A,D,B,C");
    EXPECT_EQ(Members(), "");
    UndoManager::Get().Undo();
    EXPECT_EQ(Shape(), "A(G(B,C)),D");
    EXPECT_EQ(Members(), "B,C");
}

TEST_F(GroupTest, InterfaceGroupCallsPassTheirExtras) {
    Interface* ip = GetCOREInterface();
    NodeTab tab;
    tab.Append(Find("B"));
    tab.Append(Find("C"));
    // A null name makes the interface choose one, and the new head becomes the whole selection.
    SceneNode* head = ip->GroupNodes(&tab, nullptr, 1);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->GetName(), "Group01");
    EXPECT_EQ(Scene::Get().Selection(), std::vector<HostNode*>{static_cast<HostNode*>(head)});

    NodeTab heads;
    heads.Append(head);
    ip->OpenGroup(&heads, 1);
    EXPECT_TRUE(head->IsOpenGroupHead());
    // Opening leaves the selection empty, and closing below selects the head again.
    EXPECT_TRUE(Scene::Get().Selection().empty());
    ip->CloseGroup(&heads, 1);
    EXPECT_FALSE(head->IsOpenGroupHead());
    EXPECT_TRUE(head->Selected());
    ip->ExplodeNodes(&heads);
    EXPECT_EQ(Shape(), "A(B,C),D");

    CStr name("Named");
    // The tab still holds B and C, which are the same live nodes after the explode, so it can be
    // grouped again.
    EXPECT_STREQ(ip->GroupNodes(&tab, &name, 0)->GetName(), "Named");
    // A null tab must be accepted and do nothing, even when the selecting flag is set.
    ip->UngroupNodes(nullptr);
    ip->GroupNodes(nullptr, nullptr, 1);
}

}  // namespace
}  // namespace coretest
