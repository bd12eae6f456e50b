// The diagram as a mirror of the scene (MirrorRun.h): each seed's random sequence checked
// after every step, and the same sequences (and bursts of moves to the root) run once more
// with the synchronisation's shortcuts off, the two runs agreeing on every box after every
// step. A failing seed
// prints the shortest sequence found that still fails.
//
// QUILLO_MIRROR_STEPS and QUILLO_MIRROR_SEEDS (a comma-separated list) override the short
// run's length and seeds, for the long run the README describes.
#include "MirrorRun.h"
#include "SyncFixture.h"

#include "sync/SubtreeBoundsCache.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quillo::test {
namespace {

class MirrorTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        client.reset();  // the run makes its own views
        run_ = std::make_unique<MirrorRun>(frame);
    }
    void TearDown() override {
        run_.reset();
        SyncTest::TearDown();
    }

    static int EnvInt(const char* name, int fallback) {
        const char* v = std::getenv(name);
        return v && *v ? std::atoi(v) : fallback;
    }

    static std::vector<unsigned> Seeds() {
        std::vector<unsigned> seeds;
        if (const char* v = std::getenv("QUILLO_MIRROR_SEEDS")) {
            std::stringstream list(v);
            std::string item;
            while (std::getline(list, item, ','))
                if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10)));
        }
        if (seeds.empty()) seeds = {1, 2, 3};
        return seeds;
    }

    // The runs with and without the shortcuts agree on every box after every step of the
    // sequences made(seed + offset, steps).
    void ExpectPlainBoxes(std::vector<Op> (*made)(unsigned, int, bool), unsigned offset) {
        const int steps = EnvInt("QUILLO_MIRROR_STEPS", 400);
        for (unsigned seed : Seeds()) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const std::vector<Op> ops = made(seed + offset, steps, false);
            std::string difference;
            const int step = run_->FirstDifference(ops, &difference);
            if (step < 0) continue;
            std::vector<Op> failing(ops.begin(), ops.begin() + step + 1);
            failing = MirrorRun::Shorten(failing, [this](const std::vector<Op>& candidate) {
                return run_->FirstDifference(candidate, nullptr) >= 0;
            });
            run_->FirstDifference(failing, &difference);
            ADD_FAILURE() << "seed " << seed + offset << ": the boxes differ after step " << step
                          << "\nshortest sequence that differs (" << failing.size() << " steps):\n"
                          << Describe(failing) << difference;
        }
    }

    std::unique_ptr<MirrorRun> run_;
};

TEST_F(MirrorTest, TheDiagramMirrorsTheSceneAfterEveryStep) {
    const int steps = EnvInt("QUILLO_MIRROR_STEPS", 400);
    for (unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Op> ops = RandomOps(seed, steps);
        const MirrorRun::Outcome outcome = run_->Run(ops, true, false);
        if (outcome.failedStep < 0) continue;
        std::vector<Op> failing(ops.begin(), ops.begin() + outcome.failedStep + 1);
        failing = MirrorRun::Shorten(failing, [this](const std::vector<Op>& candidate) {
            return run_->Run(candidate, true, false).failedStep >= 0;
        });
        const MirrorRun::Outcome shortest = run_->Run(failing, true, false);
        ADD_FAILURE() << "seed " << seed << " fails at step " << outcome.failedStep << ":\n"
                      << outcome.fault << "shortest sequence that fails (" << failing.size() << " steps):\n"
                      << Describe(failing) << "its fault:\n"
                      << shortest.fault;
    }
}

// The root's arrangement is owed across a burst; the boxes end where arranging after every
// event puts them.
TEST_F(MirrorTest, BurstsOfMovesToTheRootGiveTheBoxesOfThePlainAlgorithm) { ExpectPlainBoxes(BurstOps, 2000); }

TEST_F(MirrorTest, TheShortcutsGiveTheBoxesOfThePlainAlgorithm) { ExpectPlainBoxes(RandomOps, 1000); }

// The same with every window of two children or more keeping its children's edges sorted,
// as the root of a large scene does (sync/SubtreeBoundsCache.h).
TEST_F(MirrorTest, WideBoundsEntriesGiveTheBoxesOfThePlainAlgorithm) {
    SubtreeBoundsCache::SetWideChildrenForTests(2);
    ExpectPlainBoxes(RandomOps, 3000);
    ExpectPlainBoxes(BurstOps, 4000);
    SubtreeBoundsCache::SetWideChildrenForTests(0);
}

// Zoomed boxes have fractional edges, which every move the per-event arrangement makes
// rounds afresh: sequences that a long run found differing by one bit in a far edge while
// the root's arrangement was owed across a burst.
TEST_F(MirrorTest, BurstsInAZoomedViewGiveThePlainAlgorithmsBits) {
    const std::vector<std::vector<Op>> sequences = {
        {{OpKind::Zoom, 3086686848u, 3465340967u, 4102475201u},
         {OpKind::Create, 1431224377u, 2058891347u, 3118611813u},
         {OpKind::HeldEdits, 2016656508u, 3058043195u, 3522170000u},
         {OpKind::Delete, 385269743u, 4291767312u, 2702361149u},
         {OpKind::Group, 2594300666u, 4110791102u, 4010458480u},
         {OpKind::Create, 3603639077u, 3640712746u, 1324854366u},
         {OpKind::Delete, 2774045152u, 1885405352u, 1505475365u}},
        {{OpKind::Load, 1230683239u, 1469688392u, 73674346u},
         {OpKind::Create, 903381229u, 3140440275u, 1489153885u},
         {OpKind::Zoom, 1743992081u, 1408599774u, 1946122222u},
         {OpKind::Create, 3839571577u, 1803780413u, 4003583735u},
         {OpKind::Delete, 1672827372u, 3453323705u, 3047954778u}},
    };
    for (const std::vector<Op>& ops : sequences) {
        std::string difference;
        EXPECT_LT(run_->FirstDifference(ops, &difference), 0) << Describe(ops) << difference;
    }
}

}  // namespace
}  // namespace quillo::test
