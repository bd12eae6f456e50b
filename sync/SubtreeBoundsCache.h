// SubtreeBoundsCache: the bounds of node windows' subtrees (as ViewTransform::SubtreeBounds
// finds them) kept between scene notifications, so that placing a new box beside its
// parent's subtree does not walk the subtree for every new box. The entries are kept by the
// slot of the window's handle, made when first needed (a view that follows no burst keeps
// none); an entry is valid while it names the window's handle and its generation is the
// cache's, and every window above an invalid one is invalid too, so invalidating stops at
// the first invalid ancestor. A window without a handle never has a valid entry.
//
// Each entry also counts, for each of its four edges, how many of what it is made of (the
// window's own box and its children's subtrees) reach that edge: a subtree that leaves or
// is laid out again then changes the entries above it only as far as it changes their
// edges, and an entry is made again only when the last subtree reaching an edge has gone
// from it (a diagram whose root has a hundred thousand children does not gather them all
// again for each one that comes or goes). A wide entry (the root's, mostly) keeps the
// parts' edges themselves, sorted, so that not even the last part reaching an edge going
// away makes it gather its children again.
//
// The cache knows only what the synchronisation tells it: the synchronisation clears it
// whenever other code may have moved boxes (base/Activity.h) and reports its own changes.
#pragma once

#include "model/NodeHandleTable.h"
#include "model/NodeWindow.h"

#include <memory>
#include <set>
#include <vector>

namespace quillo {

class SubtreeBoundsCache {
public:
    void Clear();
    // How many children make an entry wide (module-wide; 0 restores the default): the
    // tests make every entry with children wide.
    static void SetWideChildrenForTests(int children);
    // The bounds of box's subtree: none for a removed box; removed boxes below are left
    // out with their subtrees, collapsed boxes count their descendants.
    Bounds Of(NodeWindow* box);
    Bounds OfInner(NodeWindow* box);
    // Something in w's subtree may have moved or left it.
    void Invalidate(NodeWindow* w);
    // Every box in w's subtree has moved (it was laid out again).
    void InvalidateSubtree(NodeWindow* w);
    // The same, where the entries above take the subtree's new bounds in place of its old.
    void Rearranged(NodeWindow* w);
    // w's subtree has just left parent's (w is taken out, or goes to another parent).
    void Left(NodeWindow* parent, NodeWindow* w);
    // The same where w's subtree may not have been counted in parent's yet: nothing when
    // w's entry is not valid (a new box).
    void Withdraw(NodeWindow* parent, NodeWindow* w);
    // w's subtree has just joined parent's, where it was not counted before.
    void Joined(NodeWindow* parent, NodeWindow* w);
    // box, a child of parent, has moved away from inside its parent's own rectangle.
    void Placed(NodeWindow* parent, NodeWindow* box);
    // What w's parent counts of w's subtree, when that is known (w's entry and its parent's
    // valid, w counted there): taken before w's tree moves, for Relaid.
    bool CountedOf(const NodeWindow* w, Bounds& out) const {
        if (!w->parent || !Valid(w) || !Valid(w->parent) || !Counted(w, w->parent)) return false;
        out = Stored(w);
        return true;
    }
    // w's tree has been laid out again and the entries in it forgotten: w's entry is made
    // again and its parent's, and those above, take it in place of before (CountedOf).
    void Relaid(NodeWindow* w, const Bounds& before);
    // box's own entry only is no longer valid (it is about to move inside its parent's
    // rectangle, which the entries above count already).
    void Forget(const NodeWindow* box);

private:
    // Every entry of w's subtree, w's own included (those above are the caller's).
    void ForgetSubtree(NodeWindow* w);
    struct Entry {
        unsigned handle = 0;
        unsigned generation = 0;
        Bounds bounds;
        // How many parts reach minX, maxX, minY and maxY.
        unsigned reach[4] = {0, 0, 0, 0};
        // The handle of the window whose entry counts this subtree (0: none), with these
        // bounds while this entry is valid (a forgotten entry is still counted as it was).
        unsigned countedBy = 0;
    };
    // e takes the part b in; takes out the part b (false when an edge has lost its last);
    // the part was before and is now now (after, before: null when it was not, is not a
    // part), false when an edge has lost its last.
    static void Add(Entry& e, const Bounds& b);
    static bool Replace(Entry& e, const Bounds* before, const Bounds* after);
    // The parts' edges of a wide entry, four sorted lists (made with the entry).
    struct Wide {
        unsigned handle = 0;
        unsigned generation = 0;
        std::multiset<float> edges[4];
    };
    Wide* WideOf(const NodeWindow* w);
    void KeepWide(const NodeWindow* w, std::vector<Bounds>& parts);
    // Replace for w's entry, through its parts' edges when it is wide.
    bool Change(const NodeWindow* w, Entry& e, const Bounds* before, const Bounds* after);
    Entry& EntryOf(const NodeWindow* w) { return entries_[NodeHandleTable::SlotOf(w->handle)]; }
    // From a, whose part changed from before to after (a part new to it when before is
    // null), up the parents: each entry takes the change in until one is unchanged; one
    // whose edge lost its last part is invalidated with those above.
    void CarryUp(NodeWindow* a, const Bounds* before, Bounds after);
    // w's subtree as it is now (made again first when moved) becomes its part of parent's
    // entry, in place of what parent counted of it.
    void Recount(NodeWindow* parent, NodeWindow* w, bool moved);
    // a's entry made again from its parts, keeping its place in its parent's; false (and a
    // invalidated with those above) when it could not be.
    bool Remake(NodeWindow* a);
    bool Valid(const NodeWindow* w) const {
        if (!w->handle) return false;
        const size_t slot = NodeHandleTable::SlotOf(w->handle);
        return slot < entries_.size() && entries_[slot].handle == w->handle && entries_[slot].generation == generation_;
    }
    void Store(NodeWindow* w, const Entry& e);
    // Whether w's subtree is counted in parent's entry, and the mark (parent null: none).
    bool Counted(const NodeWindow* w, const NodeWindow* parent) const {
        if (!w->handle || !parent || !parent->handle) return false;
        const size_t slot = NodeHandleTable::SlotOf(w->handle);
        return slot < entries_.size() && entries_[slot].handle == w->handle && entries_[slot].countedBy == parent->handle;
    }
    // A subtree counted by another window's entry (listed by two tables for a moment) is no
    // longer counted there: that entry is made again when next asked for.
    void MarkCounted(const NodeWindow* w, const NodeWindow* parent);
    Bounds Stored(const NodeWindow* w) const { return entries_[NodeHandleTable::SlotOf(w->handle)].bounds; }

    std::vector<Entry> entries_;
    unsigned int generation_ = 1;
    struct Frame {
        NodeWindow* window;
        int next;
        Entry made;
        // A wide window's parts, gathered as its entry is made.
        std::vector<Bounds>* parts;
    };
    std::vector<std::unique_ptr<Wide>> wide_;
    std::vector<Bounds> parts_;
    std::vector<Frame> stack_;
};

}  // namespace quillo
