#include "sync/WindowRelease.h"

namespace quillo {
namespace {

// A window left in a table it no longer belongs to; searched for in every live window
// only when its own parent does not account for all its listings.
void RemoveFromEveryChildTable(QuilloClient& client, NodeWindow* w) {
    for (NodeWindow* v : client.Handles().LiveWindows()) {
        for (int i = v->children.Count() - 1; i >= 0 && w->childListings > 0; --i) {
            if (v->children[i] != w) continue;
            v->RemoveChildAt(i);
            v->childrenMirrored = false;
        }
        if (w->childListings <= 0) return;
    }
}

}  // namespace

bool CanRelease(const QuilloClient& client, const NodeWindow& w) {
    return w.removed && w.nodeGone && w.recordHolds == 0 && !w.deletionQueued && !client.AllNodes().Contains(&w);
}

void ReleaseNodeWindow(QuilloClient& client, NodeWindow* w) {
    if (!w) return;
    if (NodeWindow* p = w->parent) {
        const int at = p->IndexOfChild(w);
        if (at >= 0) {
            // Removed, the window counted in no bounds; only the table changes.
            p->RemoveChildAt(at);
            p->childrenMirrored = false;
        }
    }
    if (w->childListings > 0) RemoveFromEveryChildTable(client, w);
    for (int i = 0; i < w->children.Count(); ++i) {
        NodeWindow* c = w->children[i];
        if (!c) continue;
        --c->childListings;
        if (c->parent == w) c->parent = nullptr;
    }
    w->children.ZeroCount();
    if (client.contextNode == w) client.contextNode = nullptr;
    delete w;
}

}  // namespace quillo
