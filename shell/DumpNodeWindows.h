// DumpNodeWindows (the "Test" command): a debug listing of every node window, then the
// view's state as one line of JSON for a host's automation.
#pragma once

#include "model/QuilloClient.h"
#include "shell/FindBar.h"
#include "shell/OverviewWindow.h"

namespace quillo {

// find: what the find bar holds (its "find" member; null while the bar is closed). The
// "overview" member: not visible, of no size, while the view has no overview.
void DumpNodeWindows(const QuilloClient& client, const FindSummary& find = FindSummary(),
                     const OverviewReport& overview = OverviewReport());

}  // namespace quillo
