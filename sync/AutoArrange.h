// AutoArrange: the arrangement that follows a node's creation (createArrange) or its
// linking to a new parent (linkArrange), by arrange code: Off, Node (the box beside its
// parent's subtree), Parent (the parent's subtree again in place), Tree (the top-level
// hierarchy holding the box), All (the whole diagram). Repainting and the scroll bars are
// brought up to date once after a burst of events (sync/DeferredWork.h).
#pragma once

#include "model/QuilloClient.h"
#include "sync/SyncState.h"

namespace quillo {

class AutoArrange {
public:
    AutoArrange(QuilloClient& client, SyncState& state) : client_(client), state_(state) {}

    void ApplyCreateArrange(NodeWindow* p);
    void ApplyLinkArrange(NodeWindow* p);
    // The box beside its parent's subtree: it takes the parent's box, is fitted to its
    // label and goes one box height right of the subtree's right edge and five box heights
    // below its top. No other box moves; nothing is repainted.
    void PlaceBesideParent(NodeWindow* box);
    // The top-level box (a child of the root window) whose hierarchy holds p; p itself
    // for the root's window; null when p's chain of parents ends before the root's.
    static NodeWindow* FindTopBox(NodeWindow* p);
    // Whether a created box is moved under the code (Node, Parent, Tree, All).
    static bool Moves(int code) { return code >= ARRANGE_NODE && code <= ARRANGE_ALL; }
    // Whether the arrangement under code of a box linked to parent is put off
    // (sync/DeferredArrangement.h): "Parent", with the shortcuts on.
    bool Defers(int code, const NodeWindow* parent) const;
    bool DefersLink(const NodeWindow* parent) const { return Defers(client_.linkArrange, parent); }

private:
    void Apply(int code, NodeWindow* p, bool linking);
    // Before the arrangement under code of p: every box it may move, for the hold's journal.
    void KeepWhatMoves(int code, NodeWindow* p);
    void ArrangeSubtree(NodeWindow* top);
    // What follows top's subtree being arranged: its bounds, repainting, the scroll bars.
    void Arranged(NodeWindow* top);
    void ArrangeAll();
    Bounds ParentSubtreeBounds(NodeWindow* parent);

    QuilloClient& client_;
    SyncState& state_;
};

}  // namespace quillo
