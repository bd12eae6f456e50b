// SyncState: what the scene synchronisation of one client keeps between notifications.
#pragma once

#include "layout/BoxSizing.h"
#include "sync/DeferredArrangement.h"
#include "sync/DeferredWork.h"
#include "sync/ReturnHints.h"
#include "sync/SubtreeBoundsCache.h"
#include "sync/ViewJournal.h"

#include <memory>

namespace quillo {

struct SyncState {
    SyncState() {
        arrangement.SetBoundsCache(&bounds);
        journal.SetNeighbours(&arrangement, &bounds, &deferred);
    }
    SyncState(const SyncState&) = delete;
    SyncState& operator=(const SyncState&) = delete;

    SubtreeBoundsCache bounds;
    DeferredWork deferred;
    // A parent's arrangement put off to the end of a burst; paid before anything else
    // here reads or moves boxes.
    DeferredArrangement arrangement;
    ReturnHints hints;
    // The diagram as it was before the current hold's edits, for a hold the host cancels.
    ViewJournal journal;
    // Off: every notification runs the plain per-event algorithm (no bounds cache, every
    // child looked at on each link change); the results are the same, only slower.
    bool shortcuts = true;
    // The reference font's DC for sizing new boxes, kept until the burst's deferred work.
    std::unique_ptr<ReferenceMeasure> measure;

    // The kept DC (made on first use), or null without a client window.
    const ReferenceMeasure* Measure(const QuilloClient& client);

    // child has stopped being a linked child of its parent (taken out of the diagram,
    // adopted elsewhere) without its parent's notification yet.
    static void ChildWentBad(NodeWindow& child);
};

}  // namespace quillo
