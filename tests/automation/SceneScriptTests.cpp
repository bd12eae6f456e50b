// Scene commands through scripts, checked through the dump and the scene: every edit one
// undo entry, undo and redo, explicit holds, selection, named sets, groups, files.
#include "AutomationFixture.h"

#include <HostSdk.h>
#include <algorithm>
#include <hostcore/Scene.h>

using automationtest::AutomationTest;
using automationtest::Quote;
using automationtest::TempPath;
using hostcore::Scene;
using nlohmann::json;

namespace {

// Runs scripts against the one global scene and checks the JSON dump taken after each run, going
// to the live nodes where the dump does not show enough. The scene lasts from one run to the next
// within a test, so a later script builds on the earlier one unless it starts with "new". NodeIn
// returns a pointer into the dump it is given, or null when no node has the name, so the dump must
// outlive the pointer. Undo and redo lists are compared by label, oldest undo entry first.
const json* NodeIn(const json& dump, const std::string& name) {
    for (const json& node : dump["scene"]["nodes"])
        if (node["name"] == name)
            return &node;
    return nullptr;
}

// Keeps the order of the dump's node array, which the tests compare as well as the names, so a
// child landing in the wrong place fails.
std::vector<std::string> NodeNames(const json& dump) {
    std::vector<std::string> names;
    for (const json& node : dump["scene"]["nodes"])
        names.push_back(node["name"]);
    return names;
}

// Counts the selection notices one node sends its dependents.
class SelectionWatcher : public ReferenceMaker {
public:
    // Making the reference registers this object as a dependent of the node, which is what brings
    // the node's notices to NotifyRefChanged.
    explicit SelectionWatcher(hostcore::HostNode* node) { MakeRefByID(ForeverInterval(), 0, node); }
    // The reference has to go while this class is still whole: in the base destructor, virtual
    // calls would no longer reach the GetReference and SetReference defined here.
    ~SelectionWatcher() override { DeleteAllRefs(); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int) override { return node_; }
    void SetReference(int, ReferenceTarget* target) override { node_ = target; }
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage message) override {
        // Counts a change in either direction, so being selected and being deselected each add
        // one.
        if (message == REFMSG_TARGET_SELECTIONCHANGE)
            ++notices;
        return REF_SUCCEED;
    }
    int notices = 0;

private:
    ReferenceTarget* node_ = nullptr;
};

using SceneScriptTest = AutomationTest;

TEST_F(SceneScriptTest, DumpHasExactlyItsMembersAndNullsWithoutDiagram) {
    const json dump = RunAndDump("new");
    std::vector<std::string> keys;
    for (auto it = dump.begin(); it != dump.end(); ++it)
        keys.push_back(it.key());
    // Sorted so that the check depends on the set of keys alone and not on the order in which the
    // JSON object yields them.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"client", "frameMenu", "menus", "messages", "scene", "toolbar", "view"}));
    EXPECT_TRUE(dump["client"].is_null());
    EXPECT_TRUE(dump["toolbar"].is_null());
    EXPECT_TRUE(dump["view"].is_null());
    EXPECT_TRUE(dump["frameMenu"].is_null());
    EXPECT_EQ(dump["messages"], json::array());
    EXPECT_EQ(dump["menus"], json::array());
    const json& scene = dump["scene"];
    for (const char* member : {"nodes", "selection", "namedSets", "undo", "redo"})
        EXPECT_TRUE(scene.contains(member)) << member;
    // A new scene is not empty: it holds the root, the one node whose parent is null.
    ASSERT_EQ(scene["nodes"].size(), 1u);
    EXPECT_TRUE(scene["nodes"][0]["parent"].is_null());
}

TEST_F(SceneScriptTest, HierarchyIsDumpedInPreOrderWithStates) {
    const json dump = RunAndDump(R"(
new
create geometry Box
create light "Omni 1" Box
create camera Cam
create helper Dummy Box
link Cam Box
hide "Omni 1"
freeze Dummy
select Dummy Cam
named-set Pair Box Cam
)");
    // Cam was created before Dummy but under the root; linking it to Box later puts it after the
    // children Box already had.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "Box", "Omni 1", "Dummy", "Cam"}));
    const json* box = NodeIn(dump, "Box");
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)["parent"], "Scene Root");
    // Braces around plain strings build a JSON array, so this compares the order of the children
    // too.
    EXPECT_EQ((*box)["children"], (json{"Omni 1", "Dummy", "Cam"}));
    EXPECT_EQ((*box)["superClassId"], 16);
    EXPECT_EQ((*NodeIn(dump, "Omni 1"))["hidden"], true);
    EXPECT_EQ((*NodeIn(dump, "Omni 1"))["superClassId"], 48);
    EXPECT_EQ((*NodeIn(dump, "Dummy"))["frozen"], true);
    EXPECT_EQ((*NodeIn(dump, "Cam"))["selected"], true);
    EXPECT_EQ((*NodeIn(dump, "Box"))["selected"], false);
    EXPECT_EQ(dump["scene"]["selection"], (json{"Dummy", "Cam"}));
    // The nested braces give an array holding one object. Pairs that start with a string become
    // the object's members, while the inner list of Box and Cam stays an array because its
    // elements are not pairs.
    EXPECT_EQ(dump["scene"]["namedSets"], (json{{{"name", "Pair"}, {"nodes", {"Box", "Cam"}}}}));
    // One entry per edit; selection and named sets make none.
    EXPECT_EQ(dump["scene"]["undo"],
              (json{"Create", "Create", "Create", "Create", "Link", "Hide", "Freeze"}));
    EXPECT_EQ(dump["scene"]["redo"], json::array());
}

TEST_F(SceneScriptTest, SelectReplacesTheSelectionTellingOnlyChangedNodes) {
    ASSERT_EQ(Run("new\ncreate geometry A\ncreate geometry B\ncreate geometry C\nselect A B"), 0) << LogText();
    // The watchers are attached after the first script, so the notices from its "select A B" are
    // not counted.
    SelectionWatcher a(Scene::Get().FindByName("A")), b(Scene::Get().FindByName("B")),
        c(Scene::Get().FindByName("C"));
    const json dump = RunAndDump("select B C");
    EXPECT_EQ(dump["scene"]["selection"], (json{"B", "C"}));
    // Going from A, B to B, C drops A and adds C, one notice each. B is selected before and after,
    // so it must hear nothing; clearing the selection first and rebuilding it would give B two.
    EXPECT_EQ(a.notices, 1);
    EXPECT_EQ(b.notices, 0);
    EXPECT_EQ(c.notices, 1);
    EXPECT_EQ(RunAndDump("clear-selection")["scene"]["selection"], json::array());
}

TEST_F(SceneScriptTest, UndoAndRedoWalkTheEntries) {
    const json dump = RunAndDump(R"(
new
create geometry A
create shape B A
rename B C
undo
undo
redo
)");
    // The edits leave Create, Create, Rename. Two undos take back the rename and then the creation
    // of B; the redo brings B back under its first name, with the rename still waiting to be
    // redone.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "A", "B"}));
    EXPECT_EQ(dump["scene"]["undo"], (json{"Create", "Create"}));
    EXPECT_EQ(dump["scene"]["redo"], (json{"Rename"}));
}

TEST_F(SceneScriptTest, ExplicitHoldMakesOneEntryAndCancelRestores) {
    json dump = RunAndDump(R"(
new
hold begin
create geometry A
create geometry B A
hide B
hold accept "Two nodes"
)");
    // Three edits ran inside the hold, yet one entry remains, named by the accept and not by the
    // edits.
    EXPECT_EQ(dump["scene"]["undo"], (json{"Two nodes"}));
    dump = RunAndDump("undo");
    // Undoing that single entry takes both nodes away together.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root"}));
    dump = RunAndDump(R"(
redo
hold begin
delete B
hold cancel
)");
    // The redo restores A and B, and the cancel then puts back the B deleted inside the hold. The
    // hidden flag checked below shows that B returns with its state, and the undo list that a
    // cancelled hold adds no entry.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "A", "B"}));
    EXPECT_EQ(dump["scene"]["undo"], (json{"Two nodes"}));
    EXPECT_EQ((*NodeIn(dump, "B"))["hidden"], true);
}

TEST_F(SceneScriptTest, ColoursMaterialsAndTargetsReachTheScene) {
    ASSERT_EQ(Run(R"(
new
create geometry Box
create camera Cam
create helper Aim
colour Box 3366CC
material Box Steel FF8000
target Cam Aim
)"), 0) << LogText();
    hostcore::HostNode* box = Scene::Get().FindByName("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetWireColor(), RGB(0x33, 0x66, 0xCC));
    ASSERT_TRUE(box->MaterialInfo());
    EXPECT_EQ(box->MaterialInfo()->name, "Steel");
    EXPECT_FLOAT_EQ(box->MaterialInfo()->colour.r, 1.0f);
    // The green byte 80 is 128 of 255, about 0.502 and not exactly one half.
    EXPECT_NEAR(box->MaterialInfo()->colour.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(Scene::Get().FindByName("Cam")->Target(), Scene::Get().FindByName("Aim"));

    // A dash in place of the name clears the material or the target. There is no "new" in this
    // script, so the box pointer fetched above still refers to a live node.
    ASSERT_EQ(Run("material Box -\ntarget Cam -"), 0) << LogText();
    EXPECT_FALSE(box->MaterialInfo());
    EXPECT_EQ(Scene::Get().FindByName("Cam")->Target(), nullptr);
}

TEST_F(SceneScriptTest, GroupsOpenCloseUngroupAndExplode) {
    json dump = RunAndDump(R"(
new
create geometry A
create geometry B
create geometry C
group A B as Pair
group C
open Pair
)");
    // The group of C was given no name and gets Group01. Each head follows what was already under
    // the root, so Pair comes before Group01, and members are listed right after their head.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "Pair", "A", "B", "Group01", "C"}));
    EXPECT_EQ((*NodeIn(dump, "Pair"))["groupHead"], true);
    EXPECT_EQ((*NodeIn(dump, "Pair"))["openGroup"], true);
    EXPECT_EQ((*NodeIn(dump, "A"))["groupMember"], true);
    // Pair is open because the script opened it; Group01 shows that a fresh group starts closed.
    EXPECT_EQ((*NodeIn(dump, "Group01"))["openGroup"], false);
    // Closing names the member A and not the head, as open and close act on the group a node
    // belongs to.
    dump = RunAndDump("close A\nungroup Pair\nexplode Group01");
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "A", "B", "C"}));
    EXPECT_EQ((*NodeIn(dump, "A"))["groupMember"], false);
    EXPECT_EQ(dump["scene"]["undo"].back(), "Explode");
}

TEST_F(SceneScriptTest, DeleteUnlinkAndUnfreezeUnhide) {
    const json dump = RunAndDump(R"(
new
create geometry A
create geometry B A
create geometry C B
hide C
freeze C
unhide C
unfreeze C
unlink C
delete A
)");
    // Unlinking puts C under the root after A. Deleting A does not delete its child: B moves up to
    // the root behind C, hence C before B.
    EXPECT_EQ(NodeNames(dump), (std::vector<std::string>{"Scene Root", "C", "B"}));
    EXPECT_EQ((*NodeIn(dump, "C"))["hidden"], false);
    EXPECT_EQ((*NodeIn(dump, "C"))["frozen"], false);
    EXPECT_EQ(dump["scene"]["undo"].back(), "Delete");
}

TEST_F(SceneScriptTest, SaveNewAndLoadRoundTrip) {
    const std::string file = TempPath("roundtrip.scene");
    // Removes a file left by an earlier run, so that the load below cannot succeed on old contents
    // if the save fails.
    DeleteFileA(file.c_str());
    const json saved = RunAndDump("new\ncreate geometry A\ncreate light L A\nhide L\nsave " + Quote(file));
    // The scene is emptied first, so the nodes found afterwards must come from the file.
    const json loaded = RunAndDump("new\nclear-selection\nload " + Quote(file));
    EXPECT_EQ(NodeNames(loaded), NodeNames(saved));
    EXPECT_EQ((*NodeIn(loaded, "L"))["hidden"], true);
    EXPECT_EQ(RunAndDump("new")["scene"]["nodes"].size(), 1u);
    DeleteFileA(file.c_str());
}

}  // namespace

namespace {

TEST_F(SceneScriptTest, DisplayCommandsHideCategoriesSetTheTimeAndKeyMaterials) {
    const json dump = RunAndDump(R"(
new
create geometry Box
create light Omni
create helper Aim
material Box Wood 000000
material-key Box 0 000000
material-key Box 100 FF8000
hide-category light on
hide-category spacewarp on
hide-category spacewarp off
time 50
target Box Aim
target Omni Aim
)");
    const json& scene = dump["scene"];
    // The spacewarp category was switched on and off again, so light alone remains.
    EXPECT_EQ(scene["hideFlags"], json::array({"light"}));
    EXPECT_EQ(scene["currentTime"], 50);
    // Hiding a category shows in nodeHidden and leaves the node's own hidden flag untouched, so
    // the two must be checked apart.
    EXPECT_EQ((*NodeIn(dump, "Omni"))["nodeHidden"], true);
    EXPECT_EQ((*NodeIn(dump, "Omni"))["hidden"], false);
    EXPECT_EQ((*NodeIn(dump, "Box"))["nodeHidden"], false);
    EXPECT_EQ((*NodeIn(dump, "Omni"))["target"], "Aim");
    // Box and Omni both target Aim, but the member holds a single name: Box, which was aimed
    // first.
    EXPECT_EQ((*NodeIn(dump, "Aim"))["targetedBy"], "Box");
    // Time 50 lies midway between the keys at 0 (black) and 100 (FF8000). Red is half of 1.0, and
    // green is half of 128/255, about 0.251, which is why green needs the wider tolerance.
    const Color half = Scene::Get().FindByName("Box")->GetMaterial()->GetColor(50);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_NEAR(half.g, 0.25f, 0.002f);
    EXPECT_EQ(scene["undo"].back(), "Target");
}

TEST_F(SceneScriptTest, DisplayCommandsRefuseWhatTheyCannotDo) {
    // The two material-key lines fail for different reasons: Box exists but was given no material
    // in this script, and Nope is no node at all.
    for (const char* line : {"hide-category teapot on", "hide-category light maybe", "time soon",
                             "material-key Box 0 FF0000", "material-key Nope 0 FF0000"}) {
        EXPECT_NE(Run(std::string("new\ncreate geometry Box\n") + line + "\n"), 0) << line;
    }
}

}  // namespace
