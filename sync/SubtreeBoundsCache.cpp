// The cached subtree bounds: lazy recomputation from the children's entries, growth when
// a box or subtree is added, invalidation up the parent chain.
#include "sync/SubtreeBoundsCache.h"

namespace quillo {
namespace {

// Growth is carried this many levels up; above, the entries are invalidated instead, so a
// box added at the bottom of a deep chain costs a bounded walk.
constexpr int kGrowLevels = 16;

Bounds OwnBox(const NodeWindow* w) {
    Bounds b;
    b.Grow(w->Box());
    return b;
}

void Unite(Bounds& into, const Bounds& b) { into.Grow(b); }

bool Same(const Bounds& a, const Bounds& b) {
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

}  // namespace

void SubtreeBoundsCache::Clear() {
    // 0 marks an entry never made.
    if (++generation_ == 0) generation_ = 1;
}

void SubtreeBoundsCache::Store(NodeWindow* w, const Bounds& b) {
    if (!w->handle) return;
    const size_t slot = NodeHandleTable::SlotOf(w->handle);
    if (slot >= entries_.size()) entries_.resize(slot + 1 + slot / 8);
    entries_[slot] = {w->handle, generation_, b};
}

void SubtreeBoundsCache::Forget(const NodeWindow* box) {
    if (box && Valid(box)) entries_[NodeHandleTable::SlotOf(box->handle)].generation = 0;
}

Bounds SubtreeBoundsCache::Of(NodeWindow* box) {
    if (!box || box->removed) return Bounds();
    if (Valid(box)) return Stored(box);
    // Post-order over the invalid entries only; valid children give their entry.
    stack_.clear();
    stack_.push_back({box, 0, OwnBox(box)});
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        if (f.next < f.window->children.Count()) {
            NodeWindow* c = f.window->children[f.next++];
            if (!c || c->removed) continue;
            if (Valid(c)) {
                Unite(f.bounds, Stored(c));
                continue;
            }
            stack_.push_back({c, 0, OwnBox(c)});
            continue;
        }
        const Frame done = f;
        stack_.pop_back();
        Store(done.window, done.bounds);
        if (!stack_.empty()) Unite(stack_.back().bounds, done.bounds);
        if (stack_.empty()) return done.bounds;
    }
    return Bounds();
}

void SubtreeBoundsCache::Invalidate(NodeWindow* w) {
    // A window without a handle keeps no entry, so it says nothing about those above.
    for (; w && (Valid(w) || !w->handle); w = w->parent)
        if (w->handle) entries_[NodeHandleTable::SlotOf(w->handle)].generation = 0;
}

void SubtreeBoundsCache::InvalidateSubtree(NodeWindow* w) {
    if (!w) return;
    std::vector<NodeWindow*> pending{w};
    while (!pending.empty()) {
        NodeWindow* v = pending.back();
        pending.pop_back();
        Forget(v);
        for (int i = 0; i < v->children.Count(); ++i)
            if (NodeWindow* c = v->children[i]) pending.push_back(c);
    }
    Invalidate(w->parent);
}

void SubtreeBoundsCache::Joined(NodeWindow* parent, NodeWindow* w) {
    if (!parent || !w) return;
    const Bounds added = Of(w);
    NodeWindow* a = parent;
    for (int level = 0; a && Valid(a); ++level, a = a->parent) {
        if (level == kGrowLevels) {
            Invalidate(a);
            return;
        }
        Bounds grown = Stored(a);
        Unite(grown, added);
        // An unchanged entry means every entry above holds the addition already.
        if (Same(grown, Stored(a))) return;
        Store(a, grown);
    }
}

void SubtreeBoundsCache::Placed(NodeWindow* parent, NodeWindow* box) {
    if (!box) return;
    // The box's old place was inside its parent's own rectangle, which every entry above
    // still counts, so its new place simply adds to them.
    Forget(box);
    Joined(parent, box);
}

}  // namespace quillo
