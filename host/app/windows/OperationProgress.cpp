// Progress of long document operations in the status bar, and their timing.
#include "windows/OperationProgress.h"

#include <algorithm>
#include <cstdio>

namespace scenehost {

namespace {

// The clock is read once per this many steps, and the window updated at most this often.
constexpr uint64_t kStepsPerCheck = 1024;
constexpr double kShowInterval = 0.1;
// Painting the windows can take longer than the interval (a plug-in's window showing the
// whole scene, say): the pause after a show is then this many times its length, so that
// showing progress never takes more than a fifth of the operation.
constexpr double kWorkPerShow = 4;

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

}  // namespace

double OperationProgress::SystemSeconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

OperationProgress::OperationProgress(ProgressDisplay* display, std::string what, Clock clock)
    : display_(display), what_(std::move(what)), clock_(clock), start_(clock_()), phaseStart_(start_) {}

OperationProgress::~OperationProgress() {
    if (display_) display_->EndProgress(finalText_);
}

void OperationProgress::EndPhase() {
    if (phase_.empty()) return;
    done_ = steps_;
    Show(true);
    const double now = clock_();
    phases_.emplace_back(phase_, now - phaseStart_);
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
    nextCheck_ = done + kStepsPerCheck;
    Show(false);
}

void OperationProgress::Show(bool force) {
    if (!display_) return;
    const double now = clock_();
    if (!force && now < nextShow_) return;
    const int permille = steps_ ? static_cast<int>(done_ * 1000 / steps_) : 0;
    display_->ShowProgress(what_ + ": " + phase_ + "...", permille);
    const double shown = clock_();
    nextShow_ = shown + std::max(kShowInterval, kWorkPerShow * (shown - now));
}

std::string OperationProgress::Timing() {
    EndPhase();
    phase_.clear();
    std::string text = SecondsText(clock_() - start_);
    for (size_t i = 0; i < phases_.size(); ++i)
        text += (i ? ", " : " (") + phases_[i].first + " " + SecondsText(phases_[i].second);
    if (!phases_.empty()) text += ")";
    return text;
}

}  // namespace scenehost
