// theHold and the undo stacks: nesting, labels, cancel, and that every record put is
// destroyed exactly once, through its virtual destructor, on every path.
#include "CoreTestSupport.h"
#include "undo/UndoImpl.h"

#include <set>

namespace coretest {
namespace {

// Counts its lives and its calls; a second destruction or a call after death fails.
class CountingRecord : public RestoreObj {
public:
    // Addresses of the records now living. It can be asked about a record that is already gone
    // without touching that record's memory.
    static std::set<const CountingRecord*> alive;
    static int made, destroyed;
    // One list for all records, so the order of calls between different records can be checked.
    static std::vector<std::string> calls;

    explicit CountingRecord(std::string tag) : tag_(std::move(tag)) {
        alive.insert(this);
        ++made;
    }
    // Erasing gives 1 only for a record still in the set, so a second destruction gives 0 and
    // fails.
    ~CountingRecord() override {
        EXPECT_EQ(alive.erase(this), 1u) << tag_ << " destroyed twice";
        ++destroyed;
    }
    // Keeps the argument in the text, which tells an undo from the stack ("undo1") from a
    // cancelled hold ("undo0").
    void Restore(int isUndo) override { Call("undo" + std::to_string(isUndo)); }
    void Redo() override { Call("redo"); }
    void EndHold() override { Call("end"); }

    // Leaves the set of living records alone: emptying it would make a record that is still alive
    // look as if it had been destroyed twice.
    static void Reset() {
        made = destroyed = 0;
        calls.clear();
    }

private:
    void Call(const std::string& what) {
        EXPECT_TRUE(alive.count(this)) << tag_ << " used after destruction";
        calls.push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

std::set<const CountingRecord*> CountingRecord::alive;
int CountingRecord::made = 0;
int CountingRecord::destroyed = 0;
std::vector<std::string> CountingRecord::calls;

// Makes one finished entry with a record per tag, in the order given. The hold takes over the
// records, so nobody deletes them here.
void PutEntry(const char* label, std::initializer_list<const char*> tags) {
    theHold.Begin();
    for (const char* t : tags) theHold.Put(new CountingRecord(t));
    theHold.Accept(label);
}

class HoldTest : public CoreTest {
protected:
    // The counters are cleared after the base setup, so they cover this test alone.
    void SetUp() override {
        CoreTest::SetUp();
        CountingRecord::Reset();
    }
    // The base teardown must come first: records still on the stacks are alive until it has run,
    // and the counts would not match.
    void TearDown() override {
        CoreTest::TearDown();  // resets the scene: every record is gone after it
        EXPECT_EQ(CountingRecord::destroyed, CountingRecord::made);
        EXPECT_TRUE(CountingRecord::alive.empty());
    }
    // Hands over the calls so far and starts a new list, so each check sees only what happened
    // since the last one.
    static std::vector<std::string> Calls() {
        auto c = CountingRecord::calls;
        CountingRecord::calls.clear();
        return c;
    }
};

TEST_F(HoldTest, AcceptUndoRedoAndANewEntryCutsTheRedoHistory) {
    PutEntry("First", {"a", "b"});
    // Accept tells each record that the hold has ended, in the order they were put.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a:end", "b:end"}));
    EXPECT_EQ(Labels(), std::vector<std::string>{"First"});
    EXPECT_FALSE(theHold.Holding());

    ASSERT_TRUE(UndoManager::Get().Undo());
    // Undo goes backwards, since a later record may rest on what an earlier one did; redo goes
    // forwards for the same reason.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b:undo1", "a:undo1"}));
    ASSERT_TRUE(UndoManager::Get().Redo());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a:redo", "b:redo"}));
    ASSERT_TRUE(UndoManager::Get().Undo());
    EXPECT_EQ(UndoManager::Get().RedoLabels(), std::vector<std::string>{"First"});
    // Undone records must stay alive, because a redo may still need them.
    EXPECT_EQ(CountingRecord::destroyed, 0);

    PutEntry("Second", {"c"});
    EXPECT_EQ(CountingRecord::destroyed, 2);  // a and b, cut off
    EXPECT_FALSE(UndoManager::Get().CanRedo());
    EXPECT_EQ(Labels(), std::vector<std::string>{"Second"});
}

// Only the outermost Accept makes an entry, and its label wins; the inner label is dropped.
TEST_F(HoldTest, NestedBeginsJoinTheOuterHold) {
    theHold.Begin();
    theHold.Put(new CountingRecord("a"));
    theHold.Begin();
    EXPECT_EQ(UndoManager::Get().HoldDepth(), 2);
    theHold.Put(new CountingRecord("b"));
    theHold.Accept("Inner");
    EXPECT_TRUE(theHold.Holding());
    EXPECT_TRUE(Labels().empty());
    theHold.Accept("Outer");
    EXPECT_EQ(Labels(), std::vector<std::string>{"Outer"});
    // Throws away the calls from the end of the hold, so that only those of the undo are compared.
    Calls();
    UndoManager::Get().Undo();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b:undo1", "a:undo1"}));
}

// A Cancel reaches back only to its own Begin: b and c are undone in reverse and destroyed, while
// a waits for the outer Cancel.
TEST_F(HoldTest, CancelUndoesAndDestroysWhatItsLevelPut) {
    theHold.Begin();
    theHold.Put(new CountingRecord("a"));
    theHold.Begin();
    theHold.Put(new CountingRecord("b"));
    theHold.Put(new CountingRecord("c"));
    theHold.Cancel();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c:undo0", "b:undo0"}));
    EXPECT_EQ(CountingRecord::destroyed, 2);
    EXPECT_TRUE(theHold.Holding());
    theHold.Cancel();
    EXPECT_EQ(Calls(), std::vector<std::string>{"a:undo0"});
    EXPECT_EQ(CountingRecord::destroyed, 3);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_TRUE(Labels().empty());
}

// The limit counts entries, not records: entry "3" has two records but takes one place. With a
// limit of 2 it pushes out "1", which destroys a.
TEST_F(HoldTest, DepthLimitDropsTheOldestEntries) {
    UndoManager::Get().SetDepthLimit(2);
    PutEntry("1", {"a"});
    PutEntry("2", {"b"});
    PutEntry("3", {"c", "d"});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(CountingRecord::destroyed, 1);
    // A lower limit takes effect at once and not with the next entry: "2" goes, and b with it.
    UndoManager::Get().SetDepthLimit(1);
    EXPECT_EQ(Labels(), std::vector<std::string>{"3"});
    EXPECT_EQ(CountingRecord::destroyed, 2);
}

TEST_F(HoldTest, ResetAndClearDestroyEverythingIncludingAnActiveHold) {
    PutEntry("1", {"a"});
    PutEntry("2", {"b"});
    // Moves b to the redo side, so that there is one record in each place: a to undo, b to redo,
    // and one in the open hold. Reset must destroy all three.
    UndoManager::Get().Undo();
    theHold.Begin();
    theHold.Put(new CountingRecord("held"));
    Scene::Get().Reset();
    EXPECT_EQ(CountingRecord::destroyed, 3);
    EXPECT_TRUE(theHold.Holding());  // the caller's Accept still balances
    // The hold is still open but its record is gone, so closing it makes no entry.
    theHold.Accept("Late");
    EXPECT_TRUE(Labels().empty());

    PutEntry("3", {"c"});
    UndoManager::Get().Clear();
    EXPECT_EQ(CountingRecord::destroyed, 4);
    EXPECT_FALSE(UndoManager::Get().CanUndo());
}

// Put takes over the record even when no hold is open. With nowhere to keep it, the record is
// destroyed on the spot, and the caller must not use it afterwards.
TEST_F(HoldTest, PutOutsideAHoldDestroysAtOnceAndAnEmptyHoldMakesNoEntry) {
    theHold.Put(new CountingRecord("loose"));
    EXPECT_EQ(CountingRecord::destroyed, 1);
    theHold.Put(nullptr);
    theHold.Begin();
    theHold.Accept("Nothing");
    EXPECT_TRUE(Labels().empty());
    // Unbalanced ends are ignored.
    theHold.Accept("Stray");
    theHold.Cancel();
    EXPECT_FALSE(theHold.Holding());
}

// Undo is refused while a hold is open, because the scene is then halfway through an edit that has
// no entry yet.
TEST_F(HoldTest, NoUndoOrRedoWhileHolding) {
    PutEntry("1", {"a"});
    theHold.Begin();
    EXPECT_FALSE(UndoManager::Get().Undo());
    // The hold was empty, so this adds no entry, and "1" is still the only one to undo below.
    theHold.Accept("x");
    EXPECT_TRUE(UndoManager::Get().Undo());
    EXPECT_FALSE(UndoManager::Get().Undo());
    EXPECT_TRUE(UndoManager::Get().Redo());
    EXPECT_FALSE(UndoManager::Get().Redo());
}

// ---------------------------------------------------------------- host edits and holds

struct LabelledEdit {
    // Several rows share a label, so it can't name a row.
    const char* label;
    std::function<void()> edit;
};

class HostEditUndo : public CoreTest, public ::testing::WithParamInterface<LabelledEdit> {};

// Every host edit makes its own labelled entry; undo restores exactly, redo re-applies.
TEST_P(HostEditUndo, OwnEntryRestoredExactly) {
    MakeAbcd();
    // Gives the rows about targets something to change: D looks at C, so deleting C must break
    // that tie and the undo must restore it.
    Scene::Get().SetTarget(Find("D"), Find("C"));
    // Drops the entries of the setup, so the edit's label is the only one left to find.
    UndoManager::Get().Clear();
    const std::string before = Fingerprint();
    GetParam().edit();
    const std::string after = Fingerprint();
    // Shows that the edit did something and that the fingerprint sees it; otherwise the
    // comparisons after undo would pass for an edit without effect.
    EXPECT_NE(after, before);
    EXPECT_EQ(Labels(), std::vector<std::string>{GetParam().label});
    UndoManager::Get().Undo();
    EXPECT_EQ(Fingerprint(), before);
    UndoManager::Get().Redo();
    EXPECT_EQ(Fingerprint(), after);
    // Undone a second time, because a redo must leave its records ready to be undone again.
    UndoManager::Get().Undo();
    EXPECT_EQ(Fingerprint(), before);
}

// Without a function for names GoogleTest numbers the rows, which suits labels that repeat. The
// two Group rows take nodes with the same parent, B and C, and with different ones, B and D.
INSTANTIATE_TEST_SUITE_P(
    Scene, HostEditUndo,
    ::testing::Values(
        LabelledEdit{"Create", [] { Scene::Get().CreateNode(NodeKind::Camera, "Cam"); }},
        LabelledEdit{"Delete", [] { Scene::Get().DeleteNode(Scene::Get().FindByName("A")); }},
        LabelledEdit{"Delete", [] { Scene::Get().DeleteNode(Scene::Get().FindByName("C")); }},  // a target
        LabelledEdit{"Link", [] { Scene::Get().Link(Scene::Get().FindByName("A"), Scene::Get().FindByName("D")); }},
        LabelledEdit{"Unlink", [] { Scene::Get().Unlink(Scene::Get().FindByName("C")); }},
        LabelledEdit{"Rename", [] { Scene::Get().Rename(Scene::Get().FindByName("D"), "Dee"); }},
        LabelledEdit{"Hide", [] { Scene::Get().SetHidden(Scene::Get().FindByName("B"), true); }},
        LabelledEdit{"Freeze", [] { Scene::Get().SetFrozen(Scene::Get().FindByName("B"), true); }},
        LabelledEdit{"Object Color", [] { Scene::Get().SetWireColor(Scene::Get().FindByName("B"), RGB(9, 9, 9)); }},
        LabelledEdit{"Material",
                     [] {
                         Scene::Get().SetMaterial(Scene::Get().FindByName("B"),
                                                  hostcore::MaterialDesc{Class_ID(7, 7), "Odd", {0, 1, 0}});
                     }},
        LabelledEdit{"Target", [] { Scene::Get().SetTarget(Scene::Get().FindByName("B"), Scene::Get().FindByName("C")); }},
        LabelledEdit{"Target", [] { Scene::Get().SetTarget(Scene::Get().FindByName("D"), nullptr); }},
        LabelledEdit{"Group Member", [] { Scene::Get().SetGroupMember(Scene::Get().FindByName("B"), true); }},
        LabelledEdit{"Group", [] { Scene::Get().Group({Scene::Get().FindByName("B"), Scene::Get().FindByName("C")}, "G"); }},
        LabelledEdit{"Group", [] { Scene::Get().Group({Scene::Get().FindByName("B"), Scene::Get().FindByName("D")}, ""); }}));

// Edits made through the scene and through the nodes' own methods must both join the open hold, or
// a single undo could not take all of them back.
TEST_F(CoreTest, EditsInsideAnOuterHoldJoinItsEntry) {
    MakeAbcd();
    const std::string before = Fingerprint();
    theHold.Begin();
    HostNode* e = Make("E", Find("D"));
    e->Hide(1);
    Find("B")->Freeze(1);
    Scene::Get().DeleteNode(Find("C"));
    EXPECT_TRUE(Labels().empty());
    theHold.Accept("QV Batch");
    EXPECT_EQ(Labels(), std::vector<std::string>{"QV Batch"});
    UndoManager::Get().Undo();
    EXPECT_EQ(Fingerprint(), before);
}

// The edits rest on each other: D goes below C, E below D, and then A, which holds them all, is
// deleted. Only undoing them in reverse leads back to the start.
TEST_F(CoreTest, CancelledHostEditsLeaveTheSceneAsItWas) {
    MakeAbcd();
    const std::string before = Fingerprint();
    theHold.Begin();
    Scene::Get().Link(Find("D"), Find("C"));
    Make("E", Find("D"));
    Scene::Get().DeleteNode(Find("A"));
    theHold.Cancel();
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_TRUE(Labels().empty());
}

// Edits still work in full without recording: deleting A sends B to the root as usual, but nothing
// can be undone.
TEST_F(CoreTest, RecordingOffMakesNoEntries) {
    Scene::Get().SetUndoRecording(false);
    HostNode* a = Make("A");
    Make("B", a);
    Scene::Get().DeleteNode(a);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(Shape(), "B");
    // The scene is shared by the tests, so recording must be on again for the next one.
    Scene::Get().SetUndoRecording(true);
}

}  // namespace
}  // namespace coretest
