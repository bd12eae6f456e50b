// The progress of one long document operation (loading, saving, importing) as the user
// sees it: the operation and its phase as the status bar's text and a bar beside it, kept
// painted while the work goes on; and how long each phase took, for the log. The bar
// goes when the operation ends.
#pragma once

#include "Progress.h"

#include <windows.h>
#include <string>
#include <utility>
#include <vector>

namespace scenehost {

// Where the progress shows (the main window's status bar).
class ProgressDisplay {
public:
    // The operation's text and its bar, 0..1000.
    virtual void ShowProgress(const std::string& text, int permille) = 0;
    // The bar goes; the text that stays.
    virtual void EndProgress(const std::string& text) = 0;

protected:
    ~ProgressDisplay() = default;
};

// The wait cursor while a long operation keeps the user-interface thread busy; the cursor
// before it comes back at its end.
class BusyCursor {
public:
    BusyCursor() : before_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~BusyCursor() { SetCursor(before_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    HCURSOR before_;
};

class OperationProgress : public scenefiles::Progress {
public:
    // Seconds from any fixed start.
    using Clock = double (*)();
    static double SystemSeconds();

    // display may be null (nowhere to show it); what reads "Loading scene.gltf".
    OperationProgress(ProgressDisplay* display, std::string what, Clock clock = &SystemSeconds);
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;
    ~OperationProgress();

    void Phase(const char* name, uint64_t steps) override;
    void Advance(uint64_t done) override;

    // "1.234 s (reading 0.100 s, parsing 0.400 s, ...)", up to now.
    std::string Timing();
    // The text left in the status bar when the bar goes.
    void SetFinalText(std::string text) { finalText_ = std::move(text); }

private:
    void EndPhase();
    void Show(bool force);

    ProgressDisplay* display_;
    std::string finalText_ = "Ready";
    std::string what_;
    std::string phase_;
    uint64_t steps_ = 0;
    uint64_t done_ = 0;
    uint64_t nextCheck_ = 0;
    Clock clock_;
    double start_ = 0;
    double phaseStart_ = 0;
    double nextShow_ = 0;
    std::vector<std::pair<std::string, double>> phases_;
};

}  // namespace scenehost
