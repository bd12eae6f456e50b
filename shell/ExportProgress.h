// ExportProgress: the progress of one picture export, shown by the view itself: a bar along
// the bottom of the frame over the diagram, with the busy cursor, both taken away at the end
// of the holder's scope whatever happens. The export runs inside one command, so the bar is
// painted at once on each visible step rather than waiting for the message loop.
#pragma once

#include "base/Handles.h"

#include <string>

#include <windows.h>

namespace quillo {

class ExportProgress {
public:
    ExportProgress(HWND frame, std::string title);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    void Update(long long done, long long total);

private:
    std::string title_;
    OwnedWindow bar_;
    HCURSOR previousCursor_ = nullptr;
    int shown_ = -1;  // per mille last drawn
    int steps_ = 0;
    DWORD started_ = 0;
};

}  // namespace quillo
