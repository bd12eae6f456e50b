// SubtreeBoundsCache: the bounds of node windows' subtrees (as ViewTransform::SubtreeBounds
// finds them) kept between scene notifications, so that placing a new box beside its
// parent's subtree does not walk the subtree for every new box. The entries are kept by the
// slot of the window's handle, made when first needed (a view that follows no burst keeps
// none); an entry is valid while it names the window's handle and its generation is the
// cache's, and every window above an invalid one is invalid too, so invalidating stops at
// the first invalid ancestor. A window without a handle never has a valid entry.
//
// The cache knows only what the synchronisation tells it: the synchronisation clears it
// whenever other code may have moved boxes (base/Activity.h) and reports its own changes.
#pragma once

#include "model/NodeHandleTable.h"
#include "model/NodeWindow.h"

#include <vector>

namespace quillo {

class SubtreeBoundsCache {
public:
    void Clear();
    // The bounds of box's subtree: none for a removed box; removed boxes below are left
    // out with their subtrees, collapsed boxes count their descendants.
    Bounds Of(NodeWindow* box);
    // Something in w's subtree may have moved or left it.
    void Invalidate(NodeWindow* w);
    // Every box in w's subtree has moved (it was laid out again).
    void InvalidateSubtree(NodeWindow* w);
    // w's subtree has just joined parent's, where it was not counted before.
    void Joined(NodeWindow* parent, NodeWindow* w);
    // box, a child of parent, has moved away from inside its parent's own rectangle.
    void Placed(NodeWindow* parent, NodeWindow* box);
    // box's own entry only is no longer valid (it is about to move inside its parent's
    // rectangle, which the entries above count already).
    void Forget(const NodeWindow* box);

private:
    struct Entry {
        unsigned handle = 0;
        unsigned generation = 0;
        Bounds bounds;
    };
    bool Valid(const NodeWindow* w) const {
        if (!w->handle) return false;
        const size_t slot = NodeHandleTable::SlotOf(w->handle);
        return slot < entries_.size() && entries_[slot].handle == w->handle && entries_[slot].generation == generation_;
    }
    void Store(NodeWindow* w, const Bounds& b);
    Bounds Stored(const NodeWindow* w) const { return entries_[NodeHandleTable::SlotOf(w->handle)].bounds; }

    std::vector<Entry> entries_;
    unsigned int generation_ = 1;
    struct Frame {
        NodeWindow* window;
        int next;
        Bounds bounds;
    };
    std::vector<Frame> stack_;
};

}  // namespace quillo
