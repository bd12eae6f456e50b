#include "sync/SyncState.h"

namespace quillo {

const ReferenceMeasure* SyncState::Measure(const QuilloClient& client) {
    HWND window = client.ClientWindow();
    if (!window) return nullptr;
    if (!measure) measure = std::make_unique<ReferenceMeasure>(window);
    return measure->get() ? measure.get() : nullptr;
}

void SyncState::ChildWentBad(NodeWindow& child) {
    NodeWindow* p = child.parent;
    if (!p || !p->syncMarks.childrenMirrored) return;
    // A second child going bad before the parent hears of the first: the parent's next
    // link change is no longer about one known child.
    if (p->syncMarks.pendingDrop && p->syncMarks.pendingDrop != child.handle) {
        p->syncMarks.childrenMirrored = false;
        p->syncMarks.pendingDrop = 0;
        return;
    }
    p->syncMarks.pendingDrop = child.handle;
}

}  // namespace quillo
