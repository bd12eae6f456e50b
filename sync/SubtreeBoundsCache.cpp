// The cached subtree bounds: lazy recomputation from the children's entries, growth when
// a box or subtree is added, invalidation up the parent chain.
#include "sync/SubtreeBoundsCache.h"

#include "model/QuilloClient.h"

namespace quillo {
namespace {

// Growth is carried this many levels up; above, the entries are invalidated instead, so a
// box added at the bottom of a deep chain costs a bounded walk.
constexpr int kGrowLevels = 64;
// Entries of windows with this many children keep their parts' edges (few windows have as
// many: the root of a large scene, a wide group).
constexpr int kWideChildren = 1024;
int wideChildren = kWideChildren;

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

void SubtreeBoundsCache::SetWideChildrenForTests(int children) { wideChildren = children > 0 ? children : kWideChildren; }

void SubtreeBoundsCache::Clear() {
    // 0 marks an entry never made.
    if (++generation_ == 0) generation_ = 1;
    wide_.clear();
}

SubtreeBoundsCache::Wide* SubtreeBoundsCache::WideOf(const NodeWindow* w) {
    for (auto& wide : wide_)
        if (wide->handle == w->handle && wide->generation == generation_ && Valid(w)) return wide.get();
    return nullptr;
}

bool SubtreeBoundsCache::Change(const NodeWindow* w, Entry& e, const Bounds* before, const Bounds* after) {
    Wide* wide = WideOf(w);
    if (!wide) return Replace(e, before, after);
    for (int i = 0; i < 4; ++i) {
        std::multiset<float>& edges = wide->edges[i];
        if (before) {
            const auto it = edges.find(Edge(*before, i));
            if (it != edges.end()) edges.erase(it);
        }
        if (after && Edge(*after, i) == Edge(*after, i)) edges.insert(Edge(*after, i));
        // As Bounds::Grow finds it: the outermost edge, the empty value without any.
        Edge(e.bounds, i) = edges.empty() ? Edge(Bounds(), i) : (i & 1) ? *edges.rbegin() : *edges.begin();
    }
    return true;
}

void SubtreeBoundsCache::MarkCounted(const NodeWindow* w, const NodeWindow* parent) {
    if (!w->handle || NodeHandleTable::SlotOf(w->handle) >= entries_.size() || EntryOf(w).handle != w->handle) return;
    Entry& e = EntryOf(w);
    const unsigned by = parent ? parent->handle : 0;
    if (e.countedBy && e.countedBy != by && parent && by && w->client)
        if (NodeWindow* other = w->client->Handles().Resolve(e.countedBy)) Invalidate(other);
    e.countedBy = by;
}

void SubtreeBoundsCache::Store(NodeWindow* w, const Entry& e) {
    if (!w->handle) return;
    const size_t slot = NodeHandleTable::SlotOf(w->handle);
    if (slot >= entries_.size()) entries_.resize(slot + 1 + slot / 8);
    Entry& kept = entries_[slot];
    // Counted by a parent still valid in this generation (a forgotten entry has none).
    const unsigned countedBy =
        kept.handle == w->handle && (kept.generation == generation_ || kept.generation == 0) ? kept.countedBy : 0;
    kept = e;
    kept.handle = w->handle;
    kept.generation = generation_;
    kept.countedBy = countedBy;
    // Made as a plain entry: parts' edges kept from before are not this entry's (a wide
    // entry keeps them again right after).
    for (auto& wide : wide_)
        if (wide && wide->handle == w->handle) wide->generation = 0;
}

void SubtreeBoundsCache::Forget(const NodeWindow* box) {
    if (box && Valid(box)) entries_[NodeHandleTable::SlotOf(box->handle)].generation = 0;
}

Bounds SubtreeBoundsCache::Of(NodeWindow* box) {
    if (!box || box->removed) return Bounds();
    if (Valid(box)) return Stored(box);
    // Post-order over the invalid entries only; valid children give their entry.
    parts_.clear();
    auto start = [this](NodeWindow* w) {
        Frame f{w, 0, Entry(), nullptr};
        Add(f.made, OwnBox(w));
        // One wide window's parts at a time (a wide window inside another's subtree is
        // made as a plain entry).
        if (w->handle && w->children.Count() >= wideChildren && parts_.empty()) {
            f.parts = &parts_;
            parts_.push_back(OwnBox(w));
        }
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
                MarkCounted(c, f.window);
                if (f.parts) f.parts->push_back(Stored(c));
                continue;
            }
            stack_.push_back(start(c));
            continue;
        }
        const Frame done = f;
        stack_.pop_back();
        Store(done.window, done.made);
        if (done.parts) KeepWide(done.window, *done.parts);
        if (!stack_.empty()) {
            Add(stack_.back().made, done.made.bounds);
            MarkCounted(done.window, stack_.back().window);
            if (stack_.back().parts) stack_.back().parts->push_back(done.made.bounds);
        }
        if (stack_.empty()) return done.made.bounds;
    }
    return Bounds();
}

void SubtreeBoundsCache::KeepWide(const NodeWindow* w, std::vector<Bounds>& parts) {
    std::unique_ptr<Wide> wide;
    for (auto& kept : wide_)
        if (kept->handle == w->handle || kept->generation != generation_) {
            wide = std::move(kept);
            break;
        }
    if (!wide) {
        wide_.push_back(std::make_unique<Wide>());
        wide = std::move(wide_.back());
    }
    wide->handle = w->handle;
    wide->generation = generation_;
    for (int i = 0; i < 4; ++i) {
        std::vector<float> edges;
        edges.reserve(parts.size());
        for (const Bounds& b : parts)
            if (Edge(b, i) == Edge(b, i)) edges.push_back(Edge(b, i));
        wide->edges[i] = std::multiset<float>(edges.begin(), edges.end());
    }
    parts.clear();
    for (auto& kept : wide_)
        if (!kept) {
            kept = std::move(wide);
            return;
        }
}

void SubtreeBoundsCache::Invalidate(NodeWindow* w) {
    // A window without a handle keeps no entry, so it says nothing about those above.
    for (; w && (Valid(w) || !w->handle); w = w->parent)
        if (w->handle) entries_[NodeHandleTable::SlotOf(w->handle)].generation = 0;
}

void SubtreeBoundsCache::ForgetSubtree(NodeWindow* w) {
    std::vector<NodeWindow*> pending{w};
    while (!pending.empty()) {
        NodeWindow* v = pending.back();
        pending.pop_back();
        Forget(v);
        for (int i = 0; i < v->children.Count(); ++i)
            if (NodeWindow* c = v->children[i]) pending.push_back(c);
    }
}

void SubtreeBoundsCache::InvalidateSubtree(NodeWindow* w) {
    if (!w) return;
    ForgetSubtree(w);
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
        // An edge that lost its last part is found again among the parts the entry is made of.
        if (!Change(a, e, before, &now) && !Remake(a)) return;
        const Bounds made = EntryOf(a).bounds;
        // An unchanged entry means every entry above holds the change already.
        if (Same(old, made)) return;
        was = old;
        now = made;
        before = &was;
    }
}

bool SubtreeBoundsCache::Remake(NodeWindow* a) {
    // Its parts are valid entries (or made as they are asked for), so this gathers only a's
    // children; the entries above are left to the caller.
    const unsigned countedBy = EntryOf(a).countedBy;
    Forget(a);
    Of(a);
    if (!Valid(a)) {
        Invalidate(a->parent);
        return false;
    }
    EntryOf(a).countedBy = countedBy;
    return true;
}

void SubtreeBoundsCache::Joined(NodeWindow* parent, NodeWindow* w) {
    if (parent && w) Recount(parent, w, false);
}

void SubtreeBoundsCache::Recount(NodeWindow* parent, NodeWindow* w, bool moved) {
    const bool counted = Counted(w, parent);
    // Counted, but its bounds forgotten: what it gave the parent's edges is not known.
    if (counted && !Valid(w)) {
        Invalidate(parent);
        return;
    }
    const Bounds before = counted ? Stored(w) : Bounds();
    if (moved) Forget(w);
    const Bounds now = Of(w);
    if (!Valid(parent)) return;
    CarryUp(parent, counted ? &before : nullptr, now);
    MarkCounted(w, parent);
}

void SubtreeBoundsCache::Left(NodeWindow* parent, NodeWindow* w) {
    if (!parent || !w) {
        if (parent) Invalidate(parent);
        return;
    }
    // A window without an entry is counted without a mark, and keeps none itself.
    if (!w->handle || !parent->handle) {
        Invalidate(parent);
        return;
    }
    const bool counted = Counted(w, parent);
    if (counted) MarkCounted(w, nullptr);
    if (!Valid(parent) || !counted) return;
    // Counted, but its bounds forgotten: what it took from the parent's edges is not known.
    if (!Valid(w)) {
        Invalidate(parent);
        return;
    }
    const Bounds gone = Stored(w);
    Entry& e = EntryOf(parent);
    const Bounds before = e.bounds;
    // Its edges still reached by another part, the entry (and every one above) stands;
    // otherwise the entry's edges are found again and those above take the change.
    if (!Change(parent, e, &gone, nullptr)) {
        // Made again from its parts only once w is no longer among them (a new parent
        // adopts a child before the old one lets go of it).
        if (!w->removed && parent->children.Contains(w)) {
            Invalidate(parent);
            return;
        }
        if (!Remake(parent)) return;
    }
    const Bounds made = EntryOf(parent).bounds;
    if (!Same(before, made) && parent->parent) CarryUp(parent->parent, &before, made);
}

void SubtreeBoundsCache::Withdraw(NodeWindow* parent, NodeWindow* w) { Left(parent, w); }

void SubtreeBoundsCache::Rearranged(NodeWindow* w) {
    if (!w) return;
    NodeWindow* parent = w->parent;
    const bool counted = parent && Counted(w, parent);
    if (!parent || !Valid(parent) || (counted && !Valid(w))) {
        InvalidateSubtree(w);
        return;
    }
    const Bounds before = counted ? Stored(w) : Bounds();
    ForgetSubtree(w);
    CarryUp(parent, counted ? &before : nullptr, Of(w));
    MarkCounted(w, parent);
}

void SubtreeBoundsCache::Relaid(NodeWindow* w, const Bounds& before) {
    if (!w) return;
    NodeWindow* parent = w->parent;
    Forget(w);
    // Something below has invalidated the entries above on the way (or the parent keeps none).
    if (!parent || !Valid(parent) || !w->handle) {
        Invalidate(parent);
        return;
    }
    CarryUp(parent, &before, Of(w));
    MarkCounted(w, parent);
}

void SubtreeBoundsCache::Placed(NodeWindow* parent, NodeWindow* box) {
    if (parent && box) Recount(parent, box, true);
}

}  // namespace quillo
