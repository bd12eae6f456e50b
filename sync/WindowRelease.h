// When a node window out of the diagram is freed, and the freeing itself. A removed
// window is kept while anything may still bring it back or refer to it: an undo record
// naming it, the queue of deleted windows, its scene node (which an undo may put back in
// the scene, its chunk still leading to the window). It is freed once the host has freed
// the node and nothing else names it; the client frees whatever is left when it goes.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

bool CanRelease(const QuilloClient& client, const NodeWindow& w);
// Takes w out of every table and link that may still name it, then frees it.
void ReleaseNodeWindow(QuilloClient& client, NodeWindow* w);

}  // namespace quillo
