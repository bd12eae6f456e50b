// The records' hold on their window, creation's undo and redo.
#include "sync/UndoRecords.h"

#include "model/QuilloClient.h"
#include "sync/DiagramMembership.h"
#include "sync/SyncState.h"
#include "sync/WindowRelease.h"

namespace quillo {
namespace {

// Counts records, not windows: two records on one window count as 2.
int liveRecords = 0;

}  // namespace

int LiveUndoRecords() { return liveRecords; }

NodeWindowRecord::NodeWindowRecord(SyncState* state, QuilloClient* client, NodeWindow* window)
    : client_(client ? client->Liveness() : nullptr), window_(window ? window->handle : 0), state_(state) {
    ++liveRecords;
    if (window) ++window->syncMarks.recordHolds;
}

// Null once the client is gone or the handle no longer resolves, so callers test the result before
// they use the client or the state.
NodeWindow* NodeWindowRecord::LiveWindow() const {
    QuilloClient* c = LiveClient();
    return c ? c->Handles().Resolve(window_) : nullptr;
}

NodeWindowRecord::~NodeWindowRecord() {
    // Lowered before the early return, so a record that outlives its client still leaves the
    // count.
    --liveRecords;
    NodeWindow* w = LiveWindow();
    if (!w) return;
    // This record's hold goes before the check: with two records, the first takes recordHolds from
    // 2 to 1, the last to 0.
    if (w->syncMarks.recordHolds > 0) --w->syncMarks.recordHolds;
    if (CanRelease(*LiveClient(), *w)) ReleaseNodeWindow(*LiveClient(), w);
}

NodeCreateRestore::~NodeCreateRestore() { DebugPrint("\nNodeCreateRestore object deleted"); }

// The argument is ignored, so a cancelled hold and a user's undo take the same path.
void NodeCreateRestore::Restore(int) {
    if (NodeWindow* w = LiveWindow()) TakeOutOfDiagram(*LiveClient(), *State(), *w);
}

void NodeCreateRestore::Redo() {
    // The parent's link notification, before or after this, clears the removed flag.
    if (NodeWindow* w = LiveWindow()) LiveClient()->ReturnToAllNodes(w);
}

NodeDeleteRestore::~NodeDeleteRestore() { DebugPrint("\nNodeDeleteRestore object deleted"); }

}  // namespace quillo
