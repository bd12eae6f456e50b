// The creation record's undo, redo and release of its node window.
#include "sync/NodeCreateRestore.h"

#include "model/QuilloClient.h"

namespace quillo {

NodeCreateRestore::NodeCreateRestore(QuilloClient* client, NodeWindow* window)
    : client_(client ? client->Liveness() : nullptr), window_(window ? window->handle : 0) {}

NodeWindow* NodeCreateRestore::LiveWindow() const {
    QuilloClient* c = LiveClient();
    return c ? c->Handles().Resolve(window_) : nullptr;
}

NodeCreateRestore::~NodeCreateRestore() {
    DebugPrint("\nNodeCreateRestore object deleted");
    NodeWindow* w = LiveWindow();
    if (!w) return;
    // A listed window belongs to the diagram. The removed flag says "not listed" except
    // between this record's redo and the parent's link notification, so the table has
    // the last word.
    if (w->removed && !LiveClient()->AllNodes().Contains(w)) delete w;
}

void NodeCreateRestore::Restore(int) {
    if (NodeWindow* w = LiveWindow()) LiveClient()->RemoveFromDiagram(w);
}

void NodeCreateRestore::Redo() {
    if (NodeWindow* w = LiveWindow()) LiveClient()->ReturnToAllNodes(w);
}

}  // namespace quillo
