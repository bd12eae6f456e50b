// DumpNodeWindows (the "Test" command): a debug listing of every node window, then the
// view's state as one line of JSON for a host's automation.
#pragma once

#include "model/QuilloClient.h"
#include "shell/OverviewWindow.h"

namespace quillo {

// The view object's "overview" member: not visible, of no size, while the view has none.
void DumpNodeWindows(const QuilloClient& client, const OverviewReport& overview = OverviewReport());

}  // namespace quillo
