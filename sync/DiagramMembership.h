// A node window leaving the diagram (its node deleted, its creation undone) and coming
// back (an undone deletion, a redone creation), with what the synchronisation keeps about
// it: its parent's mirror, the bounds above it, the hints for its return.
#pragma once

#include "model/QuilloClient.h"
#include "sync/SyncState.h"

namespace quillo {

// The box and its lines are repainted away; the window leaves allNodes and the selection
// and is marked removed (the model's RemoveFromDiagram).
void TakeOutOfDiagram(QuilloClient& client, SyncState& state, NodeWindow& w);

// Lists w in allNodes again unless it is there, gives it the host's selection of its node
// while AutoSync is on, and clears removed. The caller has linked it to its parent.
void ReturnToDiagram(QuilloClient& client, SyncState& state, NodeWindow& w);

}  // namespace quillo
