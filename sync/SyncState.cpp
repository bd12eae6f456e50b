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
    if (!p || !p->childrenMirrored) return;
    // A second child going bad before the parent hears of the first: the parent's next
    // link change is no longer about one known child.
    if (p->pendingDrop && p->pendingDrop != child.handle) {
        p->childrenMirrored = false;
        p->pendingDrop = 0;
        return;
    }
    p->pendingDrop = child.handle;
}

}  // namespace quillo
