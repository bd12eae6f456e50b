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

#include "sync/DeferredArrangement.h"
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
        // Empty items are passed over, so "4,,9" gives the seeds 4 and 9. A list without an item
        // falls back to the default seeds.
        if (const char* v = std::getenv("QUILLO_MIRROR_SEEDS")) {
            std::stringstream list(v);
            std::string item;
            while (std::getline(list, item, ','))
                if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::strtoul(item.c_str(), nullptr, 10)));
        }
        if (seeds.empty()) seeds = {1, 2, 3};
        return seeds;
    }

    // The runs with and without the shortcuts agree on every box after every step of each
    // sequence (those a long run once found differing).
    void ExpectPlainBoxesAfter(const std::vector<std::vector<Op>>& sequences) {
        for (const std::vector<Op>& ops : sequences) {
            std::string difference;
            EXPECT_LT(run_->FirstDifference(ops, &difference), 0) << Describe(ops) << difference;
        }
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

// The same with every parent of two children or more keeping its sums of strips, and the
// spans they were added from, while the owed layout's spans are made (a wide table of a
// large scene does: sync/DeferredArrangement.h).
TEST_F(MirrorTest, KeptSumsOfEveryParentGiveTheBoxesOfThePlainAlgorithm) {
    DeferredArrangement::SetKeptSumsChildrenForTests(2);
    ExpectPlainBoxes(BurstOps, 5000);
    ExpectPlainBoxes(RandomOps, 6000);
    DeferredArrangement::SetKeptSumsChildrenForTests(0);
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
    ExpectPlainBoxesAfter(sequences);
}

// A parent's arrangement owed while its boxes are linked elsewhere, and bursts in a zoomed
// view: sequences that a long run found differing from the plain algorithm (a box that left
// the owed tree kept the bounds entry of where it stood before the owed layout moved it; in
// a zoomed view, an owed layout reading widths the per-event one had rounded put a parent a
// whole pixel off).
TEST_F(MirrorTest, OwedArrangementsOfAnyParentGiveThePlainAlgorithmsBoxes) {
    const std::vector<std::vector<Op>> sequences = {
        {{OpKind::Options, 1941123560u, 2225808025u, 274611347u},
         {OpKind::Create, 830504575u, 502720549u, 3631912977u},
         {OpKind::Create, 651583549u, 2522822059u, 3906409286u},
         {OpKind::Create, 3351448283u, 2946908221u, 42023953u},
         {OpKind::Group, 4250178735u, 863838134u, 123609382u},
         {OpKind::Group, 133492509u, 3737871924u, 3606822268u},
         {OpKind::Create, 175996560u, 1174520701u, 1594022700u},
         {OpKind::Delete, 3673256137u, 3605863681u, 2664309193u},
         {OpKind::Create, 2250629420u, 2559660034u, 1982122900u},
         {OpKind::Create, 2361424884u, 842786882u, 506402886u},
         {OpKind::LinkAttachmentFirst, 1507773407u, 3982769204u, 3337851086u},
         {OpKind::Create, 2370624053u, 2698517800u, 2579200718u},
         {OpKind::LinkAttachmentFirst, 2106197806u, 4122838676u, 567877976u},
         {OpKind::LinkAttachmentFirst, 1006131377u, 2108570468u, 928620743u},
         {OpKind::Group, 2966607102u, 2245502857u, 902529028u}},
        {{OpKind::Create, 940366u, 2413466978u, 3328587861u},
         {OpKind::Select, 2959431679u, 2643961695u, 1078395628u},
         {OpKind::Create, 1450371254u, 267133940u, 1896330787u},
         {OpKind::Group, 2547513691u, 1396692485u, 1242813035u},
         {OpKind::Select, 1728087017u, 3402854517u, 510738635u},
         {OpKind::Create, 2083255241u, 3213448531u, 4279214960u},
         {OpKind::Create, 3644358265u, 1411278201u, 3098468468u},
         {OpKind::Undo, 2844006482u, 775310461u, 134835493u},
         {OpKind::Link, 2131762483u, 2913996313u, 370498261u},
         {OpKind::Create, 667651932u, 3526467160u, 2138603954u},
         {OpKind::Undo, 3294109477u, 432277550u, 3294838581u},
         {OpKind::Delete, 1255074060u, 1512177151u, 2893408803u},
         {OpKind::Create, 602266204u, 943067172u, 4014135401u},
         {OpKind::Create, 2628587434u, 3664329087u, 3982530932u},
         {OpKind::Create, 2017784961u, 3671102678u, 800850373u},
         {OpKind::Unlink, 234687076u, 3673869677u, 17201417u},
         {OpKind::Create, 887205567u, 4182344919u, 3407476471u},
         {OpKind::Undo, 2933055297u, 3467717008u, 3204478125u},
         {OpKind::Select, 979950764u, 480208983u, 1521859008u},
         {OpKind::Create, 2676230188u, 1518306996u, 120964933u},
         {OpKind::Group, 3410933909u, 1372015133u, 943576515u},
         {OpKind::Create, 2118612924u, 1897146736u, 352784784u},
         {OpKind::Delete, 3139391578u, 915410423u, 2104902833u},
         {OpKind::Select, 2086818896u, 1811946118u, 3875518978u},
         {OpKind::Delete, 4064707914u, 796150616u, 553675933u},
         {OpKind::Create, 3333311582u, 2247392001u, 2518056914u},
         {OpKind::Create, 1426040646u, 4289767206u, 3071562112u},
         {OpKind::LinkAttachmentFirst, 2203970243u, 33055182u, 835380064u},
         {OpKind::LinkAttachmentFirst, 2599230908u, 674171096u, 1016466976u},
         {OpKind::CloseAndShow, 2395794679u, 2002382778u, 2064967208u},
         {OpKind::LinkAttachmentFirst, 3487395757u, 2862432850u, 4287260966u},
         {OpKind::Select, 2906868452u, 3426934173u, 3684557082u},
         {OpKind::Create, 2641832103u, 2118498324u, 3500935548u},
         {OpKind::Create, 4162947850u, 292020912u, 3739477838u},
         {OpKind::DeleteSelected, 4170795925u, 762523958u, 682545946u},
         {OpKind::Group, 3890963600u, 88950267u, 2856271530u},
         {OpKind::Create, 82041155u, 325863453u, 2521217328u},
         {OpKind::LinkAttachmentFirst, 529606421u, 3082153197u, 1037576467u},
         {OpKind::Undo, 2487873398u, 1014559509u, 2972120750u},
         {OpKind::Create, 3857861417u, 3895078442u, 2168192554u},
         {OpKind::Zoom, 1724353158u, 3655047653u, 1818245745u},
         {OpKind::Link, 3018052070u, 3038341045u, 2443753193u},
         {OpKind::Create, 3058783425u, 3215217305u, 753058219u},
         {OpKind::Group, 3334176495u, 1733474380u, 2724425658u},
         {OpKind::Scroll, 2815580022u, 344702087u, 4144213838u},
         {OpKind::Undo, 3689669018u, 888801151u, 1135869975u},
         {OpKind::Create, 3352693963u, 3144807553u, 1680165340u},
         {OpKind::Create, 2395939297u, 798447851u, 1293878705u},
         {OpKind::Pump, 4098127059u, 3756499258u, 146824473u},
         {OpKind::Create, 2148438367u, 2490505905u, 1395320615u},
         {OpKind::Create, 2892300641u, 3443172910u, 933599408u},
         {OpKind::LinkAttachmentFirst, 2988407897u, 2440496417u, 2795527963u}},
    };
    ExpectPlainBoxesAfter(sequences);
}

// Holds cancelled after edits that the diagram arranged: sequences that a long run found
// leaving other boxes than before the hold.
TEST_F(MirrorTest, ACancelledHoldLeavesTheDiagramAsItWas) {
    const std::vector<std::vector<Op>> sequences = {
        {{OpKind::Load, 1865472943u, 1994797109u, 2975320348u},
         {OpKind::HeldEdits, 3015709534u, 366587213u, 3617178343u},
         {OpKind::Create, 2063201041u, 1149972169u, 1547977167u},
         {OpKind::HeldEdits, 1196334745u, 3753878476u, 2659917885u}},
    };
    for (const std::vector<Op>& ops : sequences) {
        const MirrorRun::Outcome outcome = run_->Run(ops, true, false);
        EXPECT_LT(outcome.failedStep, 0) << Describe(ops) << outcome.fault;
    }
}

}  // namespace
}  // namespace quillo::test
