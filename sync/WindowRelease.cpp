#include "sync/WindowRelease.h"

namespace quillo {
namespace {

// A window left in a table it no longer belongs to; searched for in every live window
// only when its own parent does not account for all its listings.
void RemoveFromEveryChildTable(QuilloClient& client, NodeWindow* w) {
    for (NodeWindow* v : client.Handles().LiveWindows()) {
        while (w->childListings > 0 && v->children.Remove(w)) v->syncMarks.childrenMirrored = false;
        if (w->childListings <= 0) return;
    }
}

}  // namespace

bool CanRelease(const QuilloClient& client, const NodeWindow& w) {
    return w.removed && w.nodeGone && w.syncMarks.recordHolds == 0 && !w.syncMarks.deletionQueued &&
           !client.AllNodes().Contains(&w);
}

void ReleaseNodeWindow(QuilloClient& client, NodeWindow* w) {
    if (!w) return;
    // An arrangement put off may still lay the window out.
    client.SettleBoxes();
    // Removed, the window counted in no bounds; only the tables change.
    if (NodeWindow* p = w->parent; p && w->childListings > 0 && p->children.Remove(w))
        p->syncMarks.childrenMirrored = false;
    if (w->childListings > 0) RemoveFromEveryChildTable(client, w);
    for (int i = 0; i < w->children.Count(); ++i)
        if (NodeWindow* c = w->children[i]; c && c->parent == w) c->parent = nullptr;
    w->children.Clear();
    if (client.contextNode == w) client.contextNode = nullptr;
    delete w;
}

}  // namespace quillo
