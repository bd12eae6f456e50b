// What the diagram's commands need of the host: hold calls counted whoever makes them, a
// member standing for its group in ungroup and explode, and the prompt for a new group's
// name (a cancelled prompt groups nothing).
#include "CoreTestSupport.h"

#include "hostcore/Application.h"

namespace coretest {
namespace {

using hostcore::HoldCallCounts;

// Checks hold counting, ungrouping and the naming of groups on the small scene A(B,C),D. The
// counters run on from test to test, so a test keeps a reading, makes its edits and lets Since
// subtract it, which leaves just its own calls. Trees are compared as text in which a node's
// children follow its name in brackets. The prompt for a name is a hook that takes its answers
// from a list in the test.
HoldCallCounts Since(const HoldCallCounts& before) {
    const HoldCallCounts now = UndoManager::Get().HoldCalls();
    return {now.begin - before.begin, now.accept - before.accept, now.cancel - before.cancel, now.put - before.put};
}

class CommandSupportTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MakeAbcd();
    }
    void TearDown() override {
        // The hooks hold references to locals of the test that installed them, so they are removed
        // before anything else is torn down.
        hostcore::SetApplicationHooks(hostcore::ApplicationHooks());
        CoreTest::TearDown();
    }
};

TEST_F(CommandSupportTest, HoldCallsAreCountedWhoeverMakesThem) {
    HoldCallCounts before = UndoManager::Get().HoldCalls();
    Scene::Get().SetHidden(Find("B"), true);  // an edit on its own opens and accepts its hold
    HoldCallCounts d = Since(before);
    EXPECT_EQ(d.begin, 1);
    EXPECT_EQ(d.accept, 1);
    EXPECT_EQ(d.put, 1);
    EXPECT_EQ(d.cancel, 0);

    before = UndoManager::Get().HoldCalls();
    theHold.Begin();
    Scene::Get().SetHidden(Find("C"), true);  // inside a hold it only puts
    Scene::Get().SetFrozen(Find("C"), true);
    theHold.Cancel();
    d = Since(before);
    EXPECT_EQ(d.begin, 1);
    EXPECT_EQ(d.accept, 0);
    // Each of the two edits puts one entry, but neither opens a hold of its own.
    EXPECT_EQ(d.put, 2);
    EXPECT_EQ(d.cancel, 1);
    // Cancelling takes back what was done inside the hold.
    EXPECT_FALSE(Find("C")->IsHiddenFlag());
}

TEST_F(CommandSupportTest, AMemberStandsForItsGroupInUngroupAndExplode) {
    struct Case {
        const char* what;
        bool explode;
        std::vector<const char*> nodes;
        // Members of a dissolved group go to the end of its parent's list. With C and G1 given, G2
        // leaves G1 and C under A, then G1 goes and B follows C, which gives A(C,B).
        const char* shape;
    } cases[] = {
        {"ungroup by a member", false, {"C"}, "A(G1(B),C),D"},
        {"a nested group's member: its own group", false, {"B"}, "A(G2(C,B)),D"},
        {"a member and a head", false, {"C", "G1"}, "A(C,B),D"},
        {"explode by a member", true, {"C"}, "A(C,B),D"},
        {"neither head nor member", false, {"D", "A"}, "A(G2(G1(B),C)),D"},
    };
    HostNode* inner = Scene::Get().Group({Find("B")}, "G1");
    Scene::Get().Group({inner, Find("C")}, "G2");
    ASSERT_EQ(Shape(), "A(G2(G1(B),C)),D");
    // The undo loop below stops here; with the grouping still on the stack it would take G1 and G2
    // apart too.
    UndoManager::Get().Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HostNode*> nodes;
        for (const char* n : c.nodes) nodes.push_back(Find(n));
        if (c.explode)
            Scene::Get().Explode(nodes);
        else
            Scene::Get().Ungroup(nodes);
        EXPECT_EQ(Shape(), c.shape);
        while (UndoManager::Get().Undo()) {
        }
        // Each case starts from this tree, so a failed undo ends the test instead of spoiling the
        // cases after it.
        ASSERT_EQ(Shape(), "A(G2(G1(B),C)),D");
    }
}

TEST_F(CommandSupportTest, GroupingWithoutANameAsksForOne) {
    std::vector<std::string> answers;
    int asked = 0;
    hostcore::ApplicationHooks hooks;
    hooks.askGroupName = [&](std::string* name) {
        ++asked;
        // With no answers left the hook acts as a user who cancels.
        if (answers.empty()) return false;  // cancelled
        *name = answers.front();
        answers.erase(answers.begin());
        return true;
    };
    hostcore::SetApplicationHooks(hooks);
    Interface* ip = GetCOREInterface();
    NodeTab tab;
    tab.Append(Find("B"));
    tab.Append(Find("D"));

    EXPECT_EQ(ip->GroupNodes(&tab, nullptr, 1), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Shape(), "A(B,C),D") << "a cancelled prompt groups nothing";
    EXPECT_TRUE(Labels().empty());

    answers = {"Pair"};
    CStr empty("");
    SceneNode* head = ip->GroupNodes(&tab, &empty, 1);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->GetName(), "Pair");
    // Both nodes leave their old places, B from under A and D from the root, and keep the order of
    // the table inside the new group.
    EXPECT_EQ(Shape(), "A(C),Pair(B,D)");

    CStr given("Given");
    // The table is used again and still holds B and D, so it is emptied first.
    tab.ZeroCount();
    tab.Append(Find("C"));
    EXPECT_STREQ(ip->GroupNodes(&tab, &given, 0)->GetName(), "Given");
    // A name of any script as given; bytes that are not UTF-8 as U+FFFD, as a file's are.
    CStr scripts("\u0413\u0440\u0443\u043f\u043f\u0430 \u7ec4"), broken("Gro\xFCp");
    tab.ZeroCount();
    tab.Append(Find("D"));
    EXPECT_STREQ(ip->GroupNodes(&tab, &scripts, 0)->GetName(), "\u0413\u0440\u0443\u043f\u043f\u0430 \u7ec4");
    tab.ZeroCount();
    tab.Append(Find("A"));
    // The byte FC cannot occur in UTF-8, so it alone is replaced and the letters around it stay.
    EXPECT_STREQ(ip->GroupNodes(&tab, &broken, 0)->GetName(), "Gro\uFFFDp");
    tab.ZeroCount();
    // The root cannot be grouped, which leaves nothing to name.
    tab.Append(Scene::Get().Root());
    EXPECT_EQ(ip->GroupNodes(&tab, nullptr, 1), nullptr);
    EXPECT_EQ(asked, 2) << "a name given, or nothing to group: no prompt";
}

}  // namespace
}  // namespace coretest
