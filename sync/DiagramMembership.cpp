#include "sync/DiagramMembership.h"

#include "selection/DiagramSelection.h"

namespace quillo {

void TakeOutOfDiagram(QuilloClient& client, SyncState& state, NodeWindow& w) {
    state.journal.KeepTables(client);
    state.journal.Keep(client, w);
    if (!w.removed) w.InvalidateBox(true, true);
    client.RemoveFromDiagram(&w);
    SyncState::ChildWentBad(w);
    state.bounds.Left(w.parent, &w);
    state.hints.Removed(w);
}

void ReturnToDiagram(QuilloClient& client, SyncState& state, NodeWindow& w) {
    state.journal.KeepTables(client);
    state.journal.Keep(client, w);
    client.ReturnToAllNodes(&w);
    // A mark left from before the window went out of the selection is not a selection.
    if (w.selected && !client.Selection().Contains(&w)) w.selected = false;
    if (client.autoSync && w.node && w.node->Selected()) DiagramSelection(client).AddToSelection(&w, false);
    w.removed = false;
}

}  // namespace quillo
