// ReconcileChildren: after a link notification, a node window compares its node's
// children in the scene with its own children table and repairs the difference, one
// change per notification. Growing: the first child without a window gets a new one, a
// child whose window was removed comes back (and the scan goes on), a child whose window
// hangs elsewhere is adopted. Shrinking: the first entry that is no longer a linked child
// of the node is dropped, and orphaned if it was still linked here.
//
// A window whose table mirrors its node's children (NodeWindow::SyncMarks::childrenMirrored) knows
// that only one child can differ, and finds it without looking at every child: the last
// child, the latest orphan or the latest removed window for a growing table, the child
// reported bad for a shrinking one. Every such answer is checked, and anything the
// shortcut cannot vouch for goes through the plain scan, so the results are those of the
// plain per-event algorithm.
#pragma once

#include "model/QuilloClient.h"
#include "sync/SyncState.h"

namespace quillo {

class ChildReconciler {
public:
    ChildReconciler(QuilloClient& client, SyncState& state) : client_(client), state_(state) {}

    // Returns whether the diagram changed.
    bool ReconcileChildren(NodeWindow& w);

private:
    bool Grow(NodeWindow& w, SceneNode* node, int count);
    bool Shrink(NodeWindow& w, SceneNode* node, int count);
    bool ScanToGrow(NodeWindow& w, SceneNode* node, int count);
    bool ScanToShrink(NodeWindow& w, SceneNode* node);
    // One child of the growing scan; true when the scan stops there.
    bool AttachChild(NodeWindow& w, SceneNode* child, bool& changed);
    void AttachNew(NodeWindow& w, SceneNode* child);
    void AttachReturning(NodeWindow& w, NodeWindow& sw);
    void AttachAdopted(NodeWindow& w, NodeWindow& sw);
    void AppendOnce(NodeWindow& w, NodeWindow& sw);
    // Takes c out of w's children (entry index when known) and orphans it if still linked there.
    void DropChild(NodeWindow& w, NodeWindow* c, int index = -1);
    // The one child a mirrored window's growing table lacks, found without a scan, or null.
    SceneNode* MissingChild(NodeWindow& w, SceneNode* node, int count);
    bool IsLinkedChild(const NodeWindow& w, SceneNode* child) const;
    static bool Drops(const NodeWindow& w, const NodeWindow* c);
    static bool Mirrors(const NodeWindow& w, SceneNode* node, int count);

    QuilloClient& client_;
    SyncState& state_;
};

}  // namespace quillo
