// The status bar's progress of a long operation, on a clock of the test's own: updates
// come about ten times a second, and windows that are slow to paint (a view of a huge
// scene) cannot make the operation spend most of its time painting them.
#include "windows/OperationProgress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

double gNow = 0;
double FakeSeconds() { return gNow; }

// A status bar whose every update costs paintSeconds of the operation's time.
class SlowDisplay : public scenehost::ProgressDisplay {
public:
    explicit SlowDisplay(double paintSeconds) : paintSeconds_(paintSeconds) {}
    void ShowProgress(const std::string&, int permille) override {
        ++shows;
        last = permille;
        gNow += paintSeconds_;
        painting += paintSeconds_;
    }
    void EndProgress(const std::string&) override { ended = true; }

    int shows = 0;
    int last = -1;
    double painting = 0;
    bool ended = false;

private:
    double paintSeconds_;
};

// One phase of a million steps, each a microsecond of work.
void Operate(SlowDisplay& display, double& total) {
    gNow = 100;
    {
        scenehost::OperationProgress progress(&display, "Loading big.gltf", &FakeSeconds);
        constexpr uint64_t kSteps = 1000000;
        progress.Phase("building the scene", kSteps);
        for (uint64_t done = 1; done <= kSteps; ++done) {
            gNow += 1e-6;
            progress.Advance(done);
        }
        progress.Timing();
    }
    total = gNow - 100;
}

TEST(OperationProgress, UpdatesTenTimesASecondAndSlowPaintsTakeAtMostAFifthOfTheTime) {
    struct Case {
        double paintSeconds;
        int fewestShows, mostShows;
    };
    // Free updates: one per 0.1 s of the second of work, and the phase's start and end.
    // Updates costing half a second each: a paint then four times as much work.
    const Case cases[] = {{0.0, 9, 13}, {0.01, 9, 13}, {0.5, 2, 4}};
    for (const Case& c : cases) {
        SlowDisplay display(c.paintSeconds);
        double total = 0;
        Operate(display, total);
        EXPECT_GE(display.shows, c.fewestShows) << c.paintSeconds;
        EXPECT_LE(display.shows, c.mostShows) << c.paintSeconds;
        EXPECT_EQ(display.last, 1000) << c.paintSeconds;
        EXPECT_TRUE(display.ended);
        // Beside the two updates a phase always gets, painting took at most a fifth.
        EXPECT_LE(display.painting - 2 * c.paintSeconds, 0.2 * total + 1e-9) << c.paintSeconds;
    }
}

}  // namespace
