// References between makers and targets: registration, SetReference calls, dropping on
// every path, and notification that survives dependents leaving in the middle of it; app
// data by key, added as blocks or as copies the host keeps.
#include "hostcore/DependentLists.h"
#include "CoreTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace coretest {
namespace {

// A plain target for tests that need one outside the scene.
class Thing : public ReferenceTarget {
public:
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// MakeRefByID does two things that have to stay in step: it lists the maker as a dependent of the
// target, and it calls SetReference so the maker can store the pointer. The test reads the first
// through DependentCount and DependentAt, and the second through setCalls, which holds the
// pointers SetReference was given, in order.
TEST_F(CoreTest, MakeRefByIdRegistersThenSetsAndDeleteAllRefsUnsets) {
    Thing a, b;
    Watcher w(nullptr);
    EXPECT_EQ(w.MakeRefByID(ForeverInterval(), 0, &a), REF_SUCCEED);
    EXPECT_EQ(w.setCalls, std::vector<ReferenceTarget*>{&a});
    EXPECT_EQ(hostcore::DependentCount(a), 1);
    EXPECT_EQ(hostcore::DependentAt(a, 0), &w);
    // An index past the last dependent answers null, not an error, so a caller can walk the list
    // until it meets null.
    EXPECT_EQ(hostcore::DependentAt(a, 1), nullptr);

    // Re-pointing reference 0 moves the registration.
    w.MakeRefByID(ForeverInterval(), 0, &b);
    EXPECT_EQ(hostcore::DependentCount(a), 0);
    EXPECT_EQ(hostcore::DependentCount(b), 1);

    w.DeleteAllRefs();
    // Re-pointing gives one SetReference call with the new target and no null in between, so three
    // calls are expected: &a, &b, then the null from DeleteAllRefs.
    EXPECT_EQ(w.setCalls, (std::vector<ReferenceTarget*>{&a, &b, nullptr}));
    EXPECT_EQ(hostcore::DependentCount(b), 0);
    // Reference 0 is already gone by now, so dropping it again reports failure. The negative index
    // on the next line is refused in the same way, although the target is a live one.
    EXPECT_EQ(w.DeleteReference(0), REF_FAIL);
    EXPECT_EQ(w.MakeRefByID(ForeverInterval(), -1, &a), REF_FAIL);
}

// A maker that forgets to drop its references before it dies.
class CarelessMaker : public ReferenceMaker {
public:
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override {
        // Reached only if a target tells this maker of a change. The test sends its one
        // notification after the maker has died, so any call here means that the target's list
        // kept a stale entry.
        ADD_FAILURE() << "told after destruction";
        return REF_SUCCEED;
    }
};

// Either end may die first. A dying maker has to leave the target's list, or the target would
// later call into a destroyed object. A dying target has to clear the maker's reference, or the
// maker would keep a dangling pointer. The two inner blocks bring about one death each.
TEST_F(CoreTest, DestroyingEitherEndUnregistersTheOther) {
    Thing target;
    {
        CarelessMaker careless;
        careless.MakeRefByID(ForeverInterval(), 0, &target);
        careless.MakeRefByID(ForeverInterval(), 1, &target);
        // References 0 and 1 both point at target, yet the count is 1: dependents are counted by
        // maker, not by reference. The destructor therefore has two references to release before
        // the single entry may go.
        EXPECT_EQ(hostcore::DependentCount(target), 1);
    }
    EXPECT_EQ(hostcore::DependentCount(target), 0);
    target.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);

    Watcher survivor(nullptr);
    {
        Thing shortLived;
        survivor.MakeRefByID(ForeverInterval(), 0, &shortLived);
    }
    // The target's death reaches the maker as SetReference with null, which is how ref_ on the
    // next line comes to be empty without the maker doing anything itself.
    EXPECT_EQ(survivor.setCalls.back(), nullptr);
    EXPECT_EQ(survivor.ref_, nullptr);
}

// The same rule as for a lone target, here for nodes the scene owns: Reset destroys B while w
// still refers to it, so w must be told null before the node goes.
TEST_F(CoreTest, DestroyedNodesClearTheirDependentsReferences) {
    MakeAbcd();
    Watcher w(nullptr);
    w.MakeRefByID(ForeverInterval(), 0, Find("B"));
    Scene::Get().Reset();
    EXPECT_EQ(w.ref_, nullptr);
    EXPECT_EQ(w.setCalls.back(), nullptr);
}

// Four dependents are registered and three of them change the list while it is being walked: first
// removes itself, second destroys the one after it, and fourth adds a new one at the end. The walk
// may neither skip a live dependent because entries moved nor call one that has gone.
TEST_F(CoreTest, NotifyingSurvivesDependentsLeavingDuringIt) {
    Thing target;
    Log heard;
    std::unique_ptr<Watcher> third;
    Watcher first([&](Watcher& self, SceneNode*, RefMessage, PartID) {
        heard.push_back("first");
        self.DeleteAllRefs();  // drops its own reference
    });
    Watcher second([&](Watcher&, SceneNode*, RefMessage, PartID) {
        heard.push_back("second");
        third.reset();  // destroys a dependent not yet told
    });
    third = std::make_unique<Watcher>([&](Watcher&, SceneNode*, RefMessage, PartID) { heard.push_back("third"); });
    // With no callback, late leaves no trace in heard; its joining shows only in the dependent
    // count.
    Watcher late(nullptr);
    Watcher fourth([&](Watcher&, SceneNode*, RefMessage, PartID) {
        heard.push_back("fourth");
        late.MakeRefByID(ForeverInterval(), 0, &target);  // joins, told next time only
    });
    // Registration order is the order of telling, so this list fixes who acts first. The third
    // watcher has to come after second, since it must be destroyed before its turn.
    for (Watcher* w : {&first, &second, third.get(), &fourth}) w->MakeRefByID(ForeverInterval(), 0, &target);

    target.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(heard, (Log{"first", "second", "fourth"}));
    // Four were registered; first and third left and late joined, so 4 - 2 + 1 = 3.
    EXPECT_EQ(hostcore::DependentCount(target), 3);  // second, fourth, late
    heard.clear();
    target.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    // In the second round second resets a pointer that is already empty, and fourth makes a
    // reference that late already holds, so neither changes who is told.
    EXPECT_EQ(heard, (Log{"second", "fourth"}));
}

TEST_F(CoreTest, ATargetDestroyedByADependentEndsItsNotification) {
    // A raw pointer, because the killer's callback does the deleting. Nothing else in the test may
    // delete it or use it after the notification.
    auto* target = new Thing;
    Log heard;
    Watcher killer([&](Watcher&, SceneNode*, RefMessage, PartID) {
        heard.push_back("killer");
        delete target;
    });
    Watcher after([&](Watcher&, SceneNode*, RefMessage, PartID) { heard.push_back("after"); });
    killer.MakeRefByID(ForeverInterval(), 0, target);
    after.MakeRefByID(ForeverInterval(), 0, target);
    // The object whose method is running is deleted inside this call. Once killer returns, the
    // walk must notice that and stop without reading the target or its list again, so after is not
    // told. Both makers still get their references cleared by the target's destructor.
    target->NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(heard, Log{"killer"});
    EXPECT_EQ(killer.ref_, nullptr);
    EXPECT_EQ(after.ref_, nullptr);
}

// Ten dependents make the list grow, one leaves from the middle, then all leave during a
// notification and one joins the emptied list. The order heard has to be registration order
// throughout. The last part turns to the maker's side, with one maker holding thirteen references.
TEST_F(CoreTest, ListsKeepOrderAsTheyGrowEmptyAndFillAgain) {
    Thing target;
    Log heard;
    std::vector<std::unique_ptr<Watcher>> watchers;
    for (int i = 0; i < 10; ++i)
        watchers.push_back(std::make_unique<Watcher>(
            [&heard, i](Watcher&, SceneNode*, RefMessage, PartID) { heard.push_back(std::to_string(i)); }));
    for (auto& w : watchers) w->MakeRefByID(ForeverInterval(), 0, &target);
    ASSERT_EQ(hostcore::DependentCount(target), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(hostcore::DependentAt(target, i), watchers[static_cast<size_t>(i)].get());
    // Removing from the middle must close the gap without moving the last entry into it: after 2
    // comes 4, not 9.
    watchers[3]->DeleteAllRefs();
    target.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(heard, (Log{"0", "1", "2", "4", "5", "6", "7", "8", "9"}));

    // The first dependent told drops every reference, its own included: the walk ends with
    // an empty list, and a later dependent still registers and hears the next change.
    heard.clear();
    Watcher sweeper([&](Watcher& self, SceneNode*, RefMessage, PartID) {
        heard.push_back("sweeper");
        // Empties the list from inside its own walk. The sweeper's own reference goes last, so by
        // the time the callback returns none of the eleven dependents is left and nobody after it
        // may be told.
        for (auto& w : watchers) w->DeleteAllRefs();
        self.DeleteAllRefs();
    });
    Thing other;
    // The sweeper registers before the watchers so that it is told first, while all ten are still
    // waiting for their turn.
    sweeper.MakeRefByID(ForeverInterval(), 0, &other);
    // Reference 0 of nine watchers moves here from target. Watcher 3 dropped its own earlier and
    // simply makes a new one, so all ten now depend on other and target has no dependents left.
    for (auto& w : watchers) w->MakeRefByID(ForeverInterval(), 0, &other);
    target.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);  // watchers moved to other
    EXPECT_TRUE(heard.empty());
    other.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(heard, Log{"sweeper"});
    EXPECT_EQ(hostcore::DependentCount(other), 0);
    EXPECT_EQ(hostcore::DependentCount(target), 0);
    heard.clear();
    watchers[7]->MakeRefByID(ForeverInterval(), 0, &other);
    other.NotifyDependents(ForeverInterval(), PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(heard, Log{"7"});

    // One maker with many references, to several targets and twice to one.
    std::vector<std::unique_ptr<Thing>> things(12);
    for (auto& t : things) t = std::make_unique<Thing>();
    Watcher many(nullptr);
    for (int i = 0; i < 12; ++i) many.MakeRefByID(ForeverInterval(), i, things[static_cast<size_t>(i)].get());
    // Reference 12 repeats the target of reference 0. The maker is on that target's list already,
    // so the count stays at 1, and it must stay there until both references are gone.
    many.MakeRefByID(ForeverInterval(), 12, things[0].get());
    EXPECT_EQ(hostcore::DependentCount(*things[0]), 1);
    EXPECT_EQ(many.DeleteReference(0), REF_SUCCEED);
    EXPECT_EQ(hostcore::DependentCount(*things[0]), 1);  // reference 12 still holds it
    things[5].reset();                          // a target dies: its reference is dropped
    // Only reference 5 pointed at the dead target, so the last SetReference call is its null. The
    // other twelve slots are left to DeleteReference and DeleteAllRefs.
    EXPECT_EQ(many.setCalls.back(), nullptr);
    many.DeleteAllRefs();
    for (auto& t : things) {
        // Slot 5 was emptied above and has no target to ask.
        if (!t) continue;
        EXPECT_EQ(hostcore::DependentCount(*t), 0);
    }
    EXPECT_EQ(many.DeleteReference(12), REF_FAIL);
}

// Every path of the reference mechanism against a plain model of it, on random steps: makers
// with one reference (the usual case) and with several, re-pointed, dropped one by one or
// all at once, to targets that die, by makers that die without dropping them. After each
// step, every target's dependents (in order) and every maker's references as SetReference
// told it agree with the model.
class NumberedMaker : public ReferenceMaker {
public:
    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Mirrors what the host says instead of what the test asked for. Null erases the entry rather
    // than storing it, so told holds live references only and can be compared directly with the
    // map built from the model.
    void SetReference(int i, ReferenceTarget* t) override {
        if (t)
            told[i] = t;
        else
            told.erase(i);
    }
    std::map<int, ReferenceTarget*> told;
};

// The expected state in its simplest form. Makers and targets are plain indices, so an entry stays
// meaningful when the object in that slot is replaced. The caller keeps refs up to date; Add and
// Drop look after dependents and counts, and have to be called once for each reference made or
// dropped.
struct ReferenceModel {
    struct Ref {
        int which;
        int target;
    };
    std::vector<std::vector<Ref>> refs;            // by maker, in the order made
    std::vector<std::vector<int>> dependents;      // by target, makers in registration order
    std::vector<std::map<int, int>> counts;        // by target: maker -> references held

    // Takes away one reference, and the dependent entry with the last one. If maker 2 refers to
    // target 3 twice, the count goes from 2 to 1 and the method returns; the next call brings it
    // to 0 and removes maker 2 from the list. Call it only for a reference that was added, since
    // the erase needs find to succeed.
    void Drop(int maker, int target) {
        if (--counts[target][maker] > 0) return;
        counts[target].erase(maker);
        auto& d = dependents[target];
        d.erase(std::find(d.begin(), d.end(), maker));
    }
    void Add(int maker, int target) {
        // The count is compared before it is raised, and a missing entry starts at 0, so only a
        // maker's first reference puts it on the list. Later ones leave its place in the order
        // alone.
        if (counts[target][maker]++ == 0) dependents[target].push_back(maker);
    }
};

TEST_F(CoreTest, ReferencesAgreeWithAPlainModelOnRandomSteps) {
    constexpr int kMakers = 6, kTargets = 5;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // The seed fixes the whole sequence, so the seed and step printed by a failing check are
        // enough to repeat it.
        std::mt19937 random(seed);
        std::vector<std::unique_ptr<NumberedMaker>> makers(kMakers);
        std::vector<std::unique_ptr<Thing>> targets(kTargets);
        for (auto& m : makers) m = std::make_unique<NumberedMaker>();
        for (auto& t : targets) t = std::make_unique<Thing>();
        ReferenceModel model;
        model.refs.resize(kMakers);
        model.dependents.resize(kTargets);
        model.counts.resize(kTargets);
        for (int step = 0; step < 400; ++step) {
            const int m = static_cast<int>(random() % kMakers);
            const int t = static_cast<int>(random() % kTargets);
            // Reference 0 most often, as a node window makes it.
            const int which = random() % 3 ? 0 : static_cast<int>(random() % 3);
            auto& mine = model.refs[m];
            // An iterator into mine, good only until mine changes. The cases below therefore copy
            // the target out before they erase.
            const auto found = std::find_if(mine.begin(), mine.end(), [&](const auto& r) { return r.which == which; });
            // Ten equally likely draws set the mix: four make or re-point a reference, two drop
            // one, and dropping all, a target's death and a maker's death get one each. The
            // remaining draw changes nothing and only runs the checks.
            switch (random() % 10) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    // One make in eight passes a null target. The host accepts it with
                    // REF_SUCCEED, and it clears the reference if there was one.
                    const bool none = random() % 8 == 0;
                    ASSERT_EQ(makers[m]->MakeRefByID(ForeverInterval(), which, none ? nullptr : targets[t].get()),
                              REF_SUCCEED);
                    if (found != mine.end()) {
                        // Setting a reference to the target it already has must change nothing.
                        // Dropping and adding it again would move the maker to the end of the
                        // dependents, and the order check would fail.
                        if (!none && found->target == t) break;
                        const int old = found->target;
                        mine.erase(found);
                        model.Drop(m, old);
                    }
                    if (!none) {
                        mine.push_back({which, t});
                        model.Add(m, t);
                    }
                    break;
                }
                case 4:
                case 5:
                    EXPECT_EQ(makers[m]->DeleteReference(which), found != mine.end() ? REF_SUCCEED : REF_FAIL);
                    if (found != mine.end()) {
                        const int old = found->target;
                        mine.erase(found);
                        model.Drop(m, old);
                    }
                    break;
                case 6:
                    makers[m]->DeleteAllRefs();
                    for (const auto& r : mine) model.Drop(m, r.target);
                    mine.clear();
                    break;
                case 7: {
                    // The target dies; each dependent's references to it are dropped.
                    targets[t] = std::make_unique<Thing>();
                    for (int d : std::vector<int>(model.dependents[t])) {
                        auto& theirs = model.refs[d];
                        // One maker can hold up to three references to the dead target, so all
                        // that match are removed, not just the first.
                        theirs.erase(std::remove_if(theirs.begin(), theirs.end(), [&](const auto& r) { return r.target == t; }),
                                     theirs.end());
                    }
                    model.dependents[t].clear();
                    // The counts must go along with the list. A count left above 0 would make a
                    // later Add take the maker for already listed and leave it out.
                    model.counts[t].clear();
                    break;
                }
                case 8:
                    // The maker dies without dropping its references.
                    makers[m] = std::make_unique<NumberedMaker>();
                    // The replacement maker starts with an empty told map, so the model has to
                    // give up all of the old maker's references before mine is cleared.
                    for (const auto& r : mine) model.Drop(m, r.target);
                    mine.clear();
                    break;
                default:
                    break;
            }
            for (int i = 0; i < kTargets; ++i) {
                ASSERT_EQ(hostcore::DependentCount(*targets[i]), static_cast<int>(model.dependents[i].size()))
                    << seed << ":" << step;
                for (size_t k = 0; k < model.dependents[i].size(); ++k)
                    ASSERT_EQ(hostcore::DependentAt(*targets[i], static_cast<int>(k)), makers[model.dependents[i][k]].get())
                        << seed << ":" << step;
            }
            for (int i = 0; i < kMakers; ++i) {
                std::map<int, ReferenceTarget*> want;
                // Pointers are looked up afresh at each check, because a slot may hold a new
                // object since the reference was made.
                for (const auto& r : model.refs[i]) want[r.which] = targets[r.target].get();
                ASSERT_EQ(makers[i]->told, want) << seed << ":" << step;
            }
        }
        // The targets were declared after the makers and so are destroyed before them. Dropping
        // the references here leaves nothing for either destructor to unregister.
        for (auto& mk : makers) mk->DeleteAllRefs();
    }
}

// A chunk is found by class ID, superclass ID and sub-ID together. The three chunks added first
// differ in one part of the key each, and the lookup with HELPER_CLASS_ID finds nothing because
// only the superclass differs.
TEST_F(CoreTest, AppDataIsKeyedReplacedAndRemoved) {
    Thing t;
    const Class_ID cid(0x767C5283, 0x3DDD3722);
    auto block = [](int v) {
        // Allocated with malloc because AddAppDataChunk takes the block over; the test frees none
        // of them.
        int* p = static_cast<int*>(std::malloc(sizeof(int)));
        *p = v;
        return p;
    };
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, 4, block(1));
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x301, 4, block(2));
    t.AddAppDataChunk(Class_ID(1, 1), UTILITY_CLASS_ID, 0x300, 4, block(3));
    AppDataChunk* first = t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*static_cast<int*>(first->data), 1);
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, 4, block(4));  // replaces, same chunk
    // Replacing swaps the data inside the existing chunk, so a caller's AppDataChunk pointer
    // outlives the change and the count stays at 3.
    EXPECT_EQ(t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x300), first);
    EXPECT_EQ(*static_cast<int*>(first->data), 4);
    EXPECT_EQ(t.AppDataChunkCount(), 3);
    EXPECT_EQ(t.GetAppDataChunk(cid, HELPER_CLASS_ID, 0x300), nullptr);
    EXPECT_TRUE(t.RemoveAppDataChunk(cid, UTILITY_CLASS_ID, 0x301));
    EXPECT_FALSE(t.RemoveAppDataChunk(cid, UTILITY_CLASS_ID, 0x301));
    // Two chunks are left, at indices 0 and 1, so index 2 is the first one out of range.
    EXPECT_EQ(t.AppDataChunkAt(2), nullptr);
    EXPECT_EQ(t.AppDataChunkAt(-1), nullptr);
    // Removing the first chunk leaves the others where they were.
    AppDataChunk* other = t.GetAppDataChunk(Class_ID(1, 1), UTILITY_CLASS_ID, 0x300);
    EXPECT_TRUE(t.RemoveAppDataChunk(cid, UTILITY_CLASS_ID, 0x300));
    EXPECT_EQ(t.GetAppDataChunk(Class_ID(1, 1), UTILITY_CLASS_ID, 0x300), other);
    EXPECT_EQ(*static_cast<int*>(other->data), 3);
    EXPECT_EQ(t.AppDataChunkCount(), 1);
    EXPECT_EQ(t.AppDataChunkAt(0), other);
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x302, 4, block(5));
    EXPECT_EQ(t.AppDataChunkCount(), 2);
    EXPECT_EQ(t.GetAppDataChunk(Class_ID(1, 1), UTILITY_CLASS_ID, 0x300), other);
    CStr name;
    t.GetClassName(name);
    // Thing does not override GetClassName, so this is the name the base class gives.
    EXPECT_STREQ(name.data(), "Animatable");
}

// Covers the first chunk as its data goes from small to long, back to small and then to empty,
// with a second chunk beside it. Small data in the first chunk is checked by its bytes only, since
// it need not stay in the block passed in; where the block itself must be kept, the test compares
// pointers.
TEST_F(CoreTest, AppDataBlocksAreTheHostsAndSmallFirstChunksLiveInTheStore) {
    Thing t;
    const Class_ID cid(0x767C5283, 0x3DDD3722);
    auto block = [](const void* bytes, size_t n) {
        void* p = std::malloc(n);
        std::memcpy(p, bytes, n);
        return p;
    };
    const unsigned int stamp[2] = {0xA1B2C3D4u, 0x00000101u};
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, sizeof stamp, block(stamp, sizeof stamp));
    AppDataChunk* first = t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length, sizeof stamp);
    EXPECT_EQ(std::memcmp(first->data, stamp, sizeof stamp), 0);
    // Rewritten in place, then added again from its own bytes: the same chunk and data.
    static_cast<unsigned int*>(first->data)[1] = 0x202;
    // The source is the chunk's own data. The host must not release or overwrite the old bytes
    // before it has taken the new ones, or the 0x202 written just above would be lost.
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, 8, first->data);
    EXPECT_EQ(t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x300), first);
    EXPECT_EQ(static_cast<unsigned int*>(first->data)[1], 0x202u);

    // Longer first chunks and later chunks keep the block they were given.
    const std::string text(100, 'x');
    void* longBlock = block(text.data(), text.size());
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, DWORD(text.size()), longBlock);
    EXPECT_EQ(first->data, longBlock);
    void* later = block(stamp, 4);
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x301, 4, later);
    EXPECT_EQ(t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x301)->data, later);
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, sizeof stamp, block(stamp, sizeof stamp));
    EXPECT_EQ(std::memcmp(first->data, stamp, sizeof stamp), 0);
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x300, 0, nullptr);
    // Zero bytes with a null block empties the chunk but does not remove it, so the count on the
    // next line is still 2.
    EXPECT_EQ(first->length, 0u);
    EXPECT_EQ(t.AppDataChunkCount(), 2);

    // Removing and re-adding the first chunk reuses its place; the others stay put.
    AppDataChunk* second = t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x301);
    EXPECT_TRUE(t.RemoveAppDataChunk(cid, UTILITY_CLASS_ID, 0x300));
    t.AddAppDataChunk(cid, UTILITY_CLASS_ID, 0x304, sizeof stamp, block(stamp, sizeof stamp));
    // The new chunk has another sub-ID, 0x304, and takes the place the removed one left. A pointer
    // held to the second chunk must survive both the removal and the addition.
    EXPECT_EQ(t.GetAppDataChunk(cid, UTILITY_CLASS_ID, 0x301), second);
    EXPECT_EQ(std::memcmp(second->data, stamp, 4), 0);
    EXPECT_EQ(t.AppDataChunkCount(), 2);
    t.ClearAllAppData();
    EXPECT_EQ(t.AppDataChunkCount(), 0);
}

}  // namespace
}  // namespace coretest
