/*
 * Puts up a bar and the wait cursor on construction, moves the bar in thousandths as Update is
 * called, and on destruction removes both and writes the step count and elapsed time to the debug
 * output.
 */
#include "shell/ExportProgress.h"

#include "HostSdk.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"

#include <commctrl.h>

namespace quillo {
namespace {

constexpr int kBarHeight = 16;
constexpr int kRange = 1000;

}  // namespace

ExportProgress::ExportProgress(HWND frame, std::string title) : title_(std::move(title)), started_(GetTickCount()) {
    // Without a frame, or if the bar cannot be made, the cursor and the step count still work.
    if (frame) {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        RECT client{};
        GetClientRect(frame, &client);
        bar_ = MakeControl(0, PROGRESS_CLASSA, "", WS_CHILD | WS_CLIPSIBLINGS, frame, IDC_EXPORT_PROGRESS,
                           ModuleInstance());
        if (bar_) {
            SendMessageA(bar_.get(), PBM_SETRANGE32, 0, kRange);
            // Above the diagram and the toolbar, along the frame's bottom edge.
            SetWindowPos(bar_.get(), HWND_TOP, 0, client.bottom - kBarHeight, client.right, kBarHeight,
                         SWP_SHOWWINDOW);
            UpdateWindow(bar_.get());
        }
    }
    previousCursor_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

ExportProgress::~ExportProgress() {
    bar_.reset();
    SetCursor(previousCursor_);
    DebugPrint("\nQuillo View: %s shown in %d steps over %lu ms\n", title_.c_str(), steps_,
               static_cast<unsigned long>(GetTickCount() - started_));
}

void ExportProgress::Update(long long done, long long total) {
    if (total <= 0) return;
    // 512 of 2048 gives 250. Calls that land on the same thousandth return below without drawing,
    // while shown_ starting at -1 lets a first value of 0 through.
    const int permille = static_cast<int>(done * kRange / total);
    if (permille == shown_) return;
    shown_ = permille;
    ++steps_;
    if (!bar_) return;
    SendMessageA(bar_.get(), PBM_SETPOS, static_cast<WPARAM>(permille), 0);
    UpdateWindow(bar_.get());
}

}  // namespace quillo
