/*
 * Collects counters kept elsewhere in the module and writes them as one line of name=value pairs
 * behind a fixed marker, by which the line can be found in the debug output.
 */
#include "shell/LiveObjects.h"

#include "base/CaughtErrors.h"
#include "base/HandleCounts.h"
#include "model/NodeWindowPool.h"
#include "resources/QuilloIds.h"
#include "sync/UndoRecords.h"

#include "HostSdk.h"

namespace quillo {

void TraceLiveObjects() {
    const HandleCounts live = LiveHandles();
    DebugPrint("\n" QUILLO_HANDLES_MARKER "gdi=%d user=%d host=%d windows=%d caught=%d records=%d\n", live.gdi,
               live.user, live.host, static_cast<int>(NodeWindowPool::LiveCount()), CaughtErrors(),
               LiveUndoRecords());
}

}  // namespace quillo
