// Progress of long document operations in the status bar, and their timing.
#include "OperationProgress.h"

#include <cstdio>

namespace scenehost {

namespace {

// The clock is read once per this many steps, and the window updated at most this often.
constexpr uint64_t kStepsPerCheck = 1024;
constexpr double kShowInterval = 0.1;

LONGLONG Ticks() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Seconds(LONGLONG ticks) {
    // The counter's frequency is fixed while the system runs, so it is queried once.
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(ticks) / frequency;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

}  // namespace

OperationProgress::OperationProgress(ProgressDisplay* display, std::string what)
    : display_(display), what_(std::move(what)), start_(Ticks()), phaseStart_(start_) {}

OperationProgress::~OperationProgress() {
    // Runs however the operation is left, an early return included, so the bar does not stay
    // behind. The display must outlive this object.
    if (display_) display_->EndProgress(finalText_);
}

void OperationProgress::EndPhase() {
    if (phase_.empty()) return;
    // Shows a phase as complete even if its last Advance stopped short of the total.
    done_ = steps_;
    Show(true);
    const LONGLONG now = Ticks();
    phases_.emplace_back(phase_, Seconds(now - phaseStart_));
    phaseStart_ = now;
}

void OperationProgress::Phase(const char* name, uint64_t steps) {
    EndPhase();
    phase_ = name ? name : "";
    steps_ = steps;
    done_ = 0;
    nextCheck_ = kStepsPerCheck;
    Show(true);
}

void OperationProgress::Advance(uint64_t done) {
    done_ = done;
    if (done < nextCheck_) return;
    // Counted from the step just reported: Advance(1500) puts the next clock check at 2524. Show
    // then applies the time limit as well.
    nextCheck_ = done + kStepsPerCheck;
    Show(false);
}

void OperationProgress::Show(bool force) {
    if (!display_) return;
    const LONGLONG now = Ticks();
    if (!force && Seconds(now - lastShown_) < kShowInterval) return;
    lastShown_ = now;
    // 512 of 2048 steps gives 250. A phase with no known step count stays at 0, which also avoids
    // dividing by zero.
    const int permille = steps_ ? static_cast<int>(done_ * 1000 / steps_) : 0;
    display_->ShowProgress(what_ + ": " + phase_ + "...", permille);
}

std::string OperationProgress::Timing() {
    // Closes the running phase so that its time is listed. Clearing the name keeps a later call or
    // Phase from recording it twice.
    EndPhase();
    phase_.clear();
    std::string text = SecondsText(Seconds(Ticks() - start_));
    for (size_t i = 0; i < phases_.size(); ++i)
        text += (i ? ", " : " (") + phases_[i].first + " " + SecondsText(phases_[i].second);
    if (!phases_.empty()) text += ")";
    return text;
}

}  // namespace scenehost
