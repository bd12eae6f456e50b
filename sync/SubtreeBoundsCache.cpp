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

bool Same(const Bounds& a, const Bounds& b) {
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

// The four edges of bounds, each with the way it grows.
float Edge(const Bounds& b, int i) { return i == 0 ? b.minX : i == 1 ? b.maxX : i == 2 ? b.minY : b.maxY; }
float& Edge(Bounds& b, int i) { return i == 0 ? b.minX : i == 1 ? b.maxX : i == 2 ? b.minY : b.maxY; }
// Whether v lies beyond the edge e (as Bounds::Grow decides it).
bool Beyond(float v, float e, int i) { return (i & 1) ? v > e : v < e; }

}  // namespace

void SubtreeBoundsCache::Add(Entry& e, const Bounds& b) {
    for (int i = 0; i < 4; ++i) {
        const float v = Edge(b, i);
        if (Beyond(v, Edge(e.bounds, i), i)) {
            Edge(e.bounds, i) = v;
            e.reach[i] = 1;
        } else if (v == Edge(e.bounds, i)) {
            ++e.reach[i];
        }
    }
}

bool SubtreeBoundsCache::Replace(Entry& e, const Bounds* before, const Bounds* after) {
    bool holds = true;
    for (int i = 0; i < 4; ++i) {
        const float edge = Edge(e.bounds, i);
        unsigned& n = e.reach[i];
        const bool was = before && Edge(*before, i) == edge;
        if (after && Beyond(Edge(*after, i), edge, i)) {
            Edge(e.bounds, i) = Edge(*after, i);
            n = 1;
        } else if (after && Edge(*after, i) == edge) {
            if (!was) ++n;
        } else if (was && --n == 0) {
            holds = false;
        }
    }
    return holds;
}

void SubtreeBoundsCache::Clear() {
    // 0 marks an entry never made.
    if (++generation_ == 0) generation_ = 1;
}

void SubtreeBoundsCache::Store(NodeWindow* w, const Entry& e) {
    if (!w->handle) return;
    const size_t slot = NodeHandleTable::SlotOf(w->handle);
    if (slot >= entries_.size()) entries_.resize(slot + 1 + slot / 8);
    entries_[slot] = e;
    entries_[slot].handle = w->handle;
    entries_[slot].generation = generation_;
}

void SubtreeBoundsCache::Forget(const NodeWindow* box) {
    if (box && Valid(box)) entries_[NodeHandleTable::SlotOf(box->handle)].generation = 0;
}

Bounds SubtreeBoundsCache::Of(NodeWindow* box) {
    if (!box || box->removed) return Bounds();
    if (Valid(box)) return Stored(box);
    // Post-order over the invalid entries only; valid children give their entry.
    auto start = [](NodeWindow* w) {
        Frame f{w, 0, Entry()};
        Add(f.made, OwnBox(w));
        return f;
    };
    stack_.clear();
    stack_.push_back(start(box));
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        if (f.next < f.window->children.Count()) {
            NodeWindow* c = f.window->children[f.next++];
            if (!c || c->removed) continue;
            if (Valid(c)) {
                Add(f.made, Stored(c));
                continue;
            }
            stack_.push_back(start(c));
            continue;
        }
        const Frame done = f;
        stack_.pop_back();
        Store(done.window, done.made);
        if (!stack_.empty()) Add(stack_.back().made, done.made.bounds);
        if (stack_.empty()) return done.made.bounds;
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

void SubtreeBoundsCache::CarryUp(NodeWindow* a, const Bounds* before, Bounds after) {
    Bounds was, now = after;
    for (int level = 0; a && Valid(a); ++level, a = a->parent) {
        if (level == kGrowLevels) {
            Invalidate(a);
            return;
        }
        Entry& e = EntryOf(a);
        const Bounds old = e.bounds;
        if (!Replace(e, before, &now)) {
            Invalidate(a);
            return;
        }
        // An unchanged entry means every entry above holds the change already.
        if (Same(old, e.bounds)) return;
        was = old;
        now = e.bounds;
        before = &was;
    }
}

void SubtreeBoundsCache::Joined(NodeWindow* parent, NodeWindow* w) {
    if (!parent || !w) return;
    CarryUp(parent, nullptr, Of(w));
}

void SubtreeBoundsCache::Left(NodeWindow* parent, NodeWindow* w) {
    if (!parent) return;
    if (!w || !Valid(parent) || !Valid(w)) {
        Invalidate(parent);
        return;
    }
    const Bounds gone = Stored(w);
    Entry& e = EntryOf(parent);
    // Its edges still reached by another part, the entry (and every one above) stands.
    if (!Replace(e, &gone, nullptr)) Invalidate(parent);
}

void SubtreeBoundsCache::Withdraw(NodeWindow* parent, NodeWindow* w) {
    // A part taken out that was never counted only makes the counts short, which costs an
    // entry made again, never a wrong one.
    if (parent && w && Valid(w)) Left(parent, w);
}

void SubtreeBoundsCache::Rearranged(NodeWindow* w) {
    if (!w) return;
    NodeWindow* parent = w->parent;
    // A valid parent counts the subtree as its valid entry has it.
    if (!parent || !Valid(parent) || !Valid(w)) {
        InvalidateSubtree(w);
        return;
    }
    const Bounds before = Stored(w);
    std::vector<NodeWindow*> pending{w};
    while (!pending.empty()) {
        NodeWindow* v = pending.back();
        pending.pop_back();
        Forget(v);
        for (int i = 0; i < v->children.Count(); ++i)
            if (NodeWindow* c = v->children[i]) pending.push_back(c);
    }
    CarryUp(parent, &before, Of(w));
}

void SubtreeBoundsCache::Placed(NodeWindow* parent, NodeWindow* box) {
    if (!box) return;
    // The box's old place was inside its parent's own rectangle, which every entry above
    // still counts, so its new place simply adds to them.
    Forget(box);
    Joined(parent, box);
}

}  // namespace quillo
