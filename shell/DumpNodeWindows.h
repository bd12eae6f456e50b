// DumpNodeWindows (the "Test" command): a debug listing of every node window, then the
// view's state as one line of JSON for a host's automation.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

void DumpNodeWindows(const QuilloClient& client);

}  // namespace quillo
