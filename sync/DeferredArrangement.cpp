#include "sync/DeferredArrangement.h"

#include "base/Truncate.h"
#include "layout/ViewTransform.h"
#include "sync/SubtreeBoundsCache.h"

#include <climits>
#include <cmath>
#include <limits>

namespace quillo {
namespace {

// Origins this small are exact in a float.
constexpr float kExactOrigin = 16777216.0f;

// Edges on the half-pixel grid: boxes are centred on their whole widths (MayOwe says why
// it matters).
bool OnHalfPixels(float v) { return std::floor(2.0f * v) == 2.0f * v; }

bool HasHalfPixelEdges(const NodeWindow& w) {
    const Box& b = w.Box();
    return OnHalfPixels(b.left) && OnHalfPixels(b.right) && OnHalfPixels(b.top) && OnHalfPixels(b.bottom);
}

bool Unzoomed(const QuilloClient& client) {
    const NodeWindow* root = client.RootWindow();
    const float h = root ? root->BoxHeight() : 0.0f;
    return root && std::floor(h) == h && HasHalfPixelEdges(*root);
}

}  // namespace

// ---------------------------------------------------------------- the check

bool DeferredArrangement::checking_ = false;
long long DeferredArrangement::mismatches_ = 0;

void DeferredArrangement::CheckAgainstPerEvent(bool on) { checking_ = on; }

long long DeferredArrangement::Mismatches() { return mismatches_; }

void DeferredArrangement::PerEventBoxes::Begin(QuilloClient& client, NodeWindow& box) {
    client_ = &client;
    windows_ = client.Handles().LiveWindows();
    boxes_.clear();
    for (const NodeWindow* w : windows_) boxes_.push_back(w->Box());
    Arrange(box);
}

void DeferredArrangement::PerEventBoxes::Arrange(NodeWindow& box) {
    Swap();
    // What AutoArrange does for "Parent" when nothing is put off.
    box.TakeParentBox();
    TreeLayout(*client_).ArrangeSubtree(box.parent, false);
    Swap();
}

void DeferredArrangement::PerEventBoxes::Swap() {
    BoxEdit edit(*client_);
    for (size_t i = 0; i < windows_.size(); ++i) {
        const Box kept = boxes_[i];
        boxes_[i] = windows_[i]->Box();
        windows_[i]->SetBox(kept);
    }
}

bool DeferredArrangement::EdgesAgree(float made, float perEvent) {
    if (std::floor(perEvent) == perEvent) return made == perEvent;
    return std::fabs(made - perEvent) <= kEdgeTolerance;
}

bool DeferredArrangement::BoxesAgree(const Box& made, const Box& perEvent) {
    return EdgesAgree(made.left, perEvent.left) && EdgesAgree(made.right, perEvent.right) &&
           EdgesAgree(made.top, perEvent.top) && EdgesAgree(made.bottom, perEvent.bottom);
}

bool DeferredArrangement::PerEventBoxes::Matches() const {
    for (size_t i = 0; i < windows_.size(); ++i) {
        const Box& now = windows_[i]->Box();
        if (BoxesAgree(now, boxes_[i])) continue;
        const Box& e = boxes_[i];
        DebugPrint("\nDeferred arrangement: %s at (%g, %g, %g, %g), arranged after every event at (%g, %g, %g, %g)",
                   windows_[i]->node ? windows_[i]->node->GetName() : "", now.left, now.right, now.top, now.bottom,
                   e.left, e.right, e.top, e.bottom);
        return false;
    }
    return true;
}

void DeferredArrangement::PerEventBoxes::Forget() {
    client_ = nullptr;
    std::vector<NodeWindow*>().swap(windows_);
    std::vector<Box>().swap(boxes_);
}

// ---------------------------------------------------------------- the tree at the request

DeferredArrangement::Touch DeferredArrangement::TouchOf(const NodeWindow& w) const { return touches_.Get(w); }

DeferredArrangement::Touch& DeferredArrangement::Record(NodeWindow& w) {
    Touch& t = touches_[w];
    if (!Touched(t, w)) {
        t = Touch{touchGeneration_, w.handle, w.parent, -1};
        touched_.push_back(&w);
        // Listed twice, its place in the owed layout is not the one its parent gives.
        if (w.childListings > 1) irregular_ = true;
    }
    return t;
}

bool DeferredArrangement::InOwedTree(const NodeWindow& w) const {
    for (const NodeWindow* c = &w; c; c = ParentAtRequest(*c))
        if (c == top_) return true;
    return false;
}

void DeferredArrangement::BeforeTableChange(NodeWindow& w, bool appending) {
    // A table outside the owed tree is no part of what is owed: a subtree joins the tree
    // only through a request, which takes its tables as they are then.
    if (!Owing() || !InOwedTree(w)) return;
    Touch& t = Record(w);
    if (t.table < 0) {
        t.table = static_cast<int>(tables_.size());
        tables_.push_back({w.children.Count(), false, {}});
    }
    Table& table = tables_[t.table];
    if (appending || table.copied) return;
    table.entries.reserve(table.count);
    for (int i = 0; i < table.count; ++i) table.entries.push_back(w.children[i]);
    table.copied = true;
}

void DeferredArrangement::BeforeLinkChange(NodeWindow& c) {
    // Recorded wherever it is: a box from outside the owed tree is told apart by the parent
    // it had at the request.
    if (Owing()) Record(c);
}

int DeferredArrangement::Count(const NodeWindow& w) const {
    const Touch t = TouchOf(w);
    if (!Touched(t, w) || t.table < 0) return w.children.Count();
    const Table& table = tables_[t.table];
    return table.copied ? static_cast<int>(table.entries.size()) : table.count;
}

NodeWindow* DeferredArrangement::At(const NodeWindow& w, int i) const {
    const Touch t = TouchOf(w);
    if (!Touched(t, w) || t.table < 0 || !tables_[t.table].copied) return w.children[i];
    return tables_[t.table].entries[i];
}

NodeWindow* DeferredArrangement::ParentAtRequest(const NodeWindow& w) const {
    const Touch t = TouchOf(w);
    return Touched(t, w) ? t.parent : w.parent;
}

int DeferredArrangement::IndexAtRequest(const NodeWindow& parent, const NodeWindow& child) const {
    // A box linked elsewhere at the request, and listed by one table then (else the tree is
    // irregular), is in no other table as it was: a box appended to a wide table since is
    // not looked for in all of it.
    const Touch c = TouchOf(child);
    if (!irregular_ && Touched(c, child) && c.parent != &parent) return -1;
    const Touch t = TouchOf(parent);
    if (Touched(t, parent) && t.table >= 0 && tables_[t.table].copied) {
        const std::vector<NodeWindow*>& entries = tables_[t.table].entries;
        // The child's slot hint was its index when the table was copied; holes closed
        // since only lower it.
        const size_t from = child.childIndexHint > 0 ? static_cast<size_t>(child.childIndexHint) : 0;
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i] == &child) return static_cast<int>(i);
        for (size_t i = 0; i < from && i < entries.size(); ++i)
            if (entries[i] == &child) return static_cast<int>(i);
        return -1;
    }
    const int i = parent.children.IndexOf(&child);
    return i < Count(parent) ? i : -1;
}

// ---------------------------------------------------------------- strips of the owed layout

namespace {

// A parent with this many children keeps its sums of strips (and the spans they were added
// from) while its span is made, so that making it again after one child changed adds the
// spans kept instead of asking every child for its own.
constexpr int kKeptSumsChildren = 64;
int keptSumsChildren = kKeptSumsChildren;

}  // namespace

void DeferredArrangement::SetKeptSumsChildrenForTests(int children) {
    keptSumsChildren = children > 0 ? children : kKeptSumsChildren;
}

float DeferredArrangement::SpanOf(NodeWindow& top) {
    // Post-order over the windows without a valid entry, summing in child order as the
    // layout does.
    struct Frame {
        NodeWindow* w;
        int next;
        float sum;
        Sums* kept;
    };
    auto cached = [this](const NodeWindow& w, float& span) {
        const Span s = spans_.Get(w);
        if (s.generation != spanGeneration_ || s.handle != w.handle) return false;
        span = s.span;
        return true;
    };
    // A wide window starts after the sums it keeps (they hold up to its first entry that
    // changed).
    auto open = [this](NodeWindow* w) {
        Frame f{w, 0, 0.0f, nullptr};
        const int count = Count(*w);
        if (count < keptSumsChildren) return f;
        Sums& kept = sums_[w];
        if (kept.before.empty()) kept.before.push_back(0.0f);
        if (static_cast<int>(kept.before.size()) > count + 1) kept.before.resize(static_cast<size_t>(count) + 1);
        f.kept = &kept;
        f.next = static_cast<int>(kept.before.size()) - 1;
        f.sum = kept.before.back();
        return f;
    };
    auto add = [](Frame& f, NodeWindow* c, float s) {
        f.sum = f.sum + s;
        if (f.kept) {
            Sums& kept = *f.kept;
            const size_t at = static_cast<size_t>(f.next);
            if (kept.before.size() == at + 1) kept.before.push_back(f.sum);
            if (at < kept.who.size() && kept.who[at] != c) {
                kept.who.resize(at);
                kept.span.resize(at);
            }
            if (at < kept.who.size()) {
                kept.span[at] = s;
            } else if (at == kept.who.size()) {
                kept.who.push_back(c);
                kept.span.push_back(s);
            }
        }
        ++f.next;
    };
    float span = 0.0f;
    if (cached(top, span)) return span;
    std::vector<Frame> stack{open(&top)};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < Count(*f.w)) {
            NodeWindow* c = At(*f.w, f.next);
            float s = 0.0f;
            bool known = !c;
            if (!known && f.kept) {
                const size_t at = static_cast<size_t>(f.next);
                const Sums& kept = *f.kept;
                known = at < kept.who.size() && kept.who[at] == c && kept.span[at] == kept.span[at];
                if (known) s = kept.span[at];
            }
            if (known || cached(*c, s))
                add(f, c, s);
            else
                stack.push_back(open(c));
            continue;
        }
        span = TreeLayout::SpanOf(*f.w, f.sum);
        spans_[*f.w] = Span{spanGeneration_, f.w->handle, span};
        NodeWindow* done = f.w;
        stack.pop_back();
        if (!stack.empty()) add(stack.back(), done, span);
    }
    return span;
}

float DeferredArrangement::SpansBefore(NodeWindow& parent, int index) {
    // Every parent's sums are kept: a burst takes children from the same parents one after
    // another (in their order), appends to the owed parent and asks about both again and again.
    Sums& kept = sums_[&parent];
    std::vector<float>& sums = kept.before;
    if (sums.empty()) sums.push_back(0.0f);
    if (static_cast<int>(sums.size()) > index) return sums[index];
    // The table as the latest request saw it, found once for the run of entries.
    const Touch t = TouchOf(parent);
    const std::vector<NodeWindow*>* copied =
        Touched(t, parent) && t.table >= 0 && tables_[t.table].copied ? &tables_[t.table].entries : nullptr;
    float sum = sums.back();
    for (int i = static_cast<int>(sums.size()) - 1; i < index; ++i) {
        NodeWindow* c = copied ? (*copied)[static_cast<size_t>(i)] : parent.children[i];
        const size_t at = static_cast<size_t>(i);
        const bool known = at < kept.who.size() && kept.who[at] == c && kept.span[at] == kept.span[at];
        sum = sum + (known ? kept.span[at] : KnownSpan(kept, i, c));
        sums.push_back(sum);
    }
    return sums[index];
}

float DeferredArrangement::KnownSpan(Sums& kept, int i, NodeWindow* c) {
    std::vector<NodeWindow*>& who = kept.who;
    std::vector<float>& span = kept.span;
    const size_t at = static_cast<size_t>(i);
    if (at < who.size() && who[at] != c) {
        // Entries gone from the table since leave the ones after them a few places down.
        size_t next = at + 1;
        while (next < who.size() && next <= at + 4 && who[next] != c) ++next;
        if (next < who.size() && who[next] == c) {
            who.erase(who.begin() + i, who.begin() + static_cast<std::ptrdiff_t>(next));
            span.erase(span.begin() + i, span.begin() + static_cast<std::ptrdiff_t>(next));
        } else {
            who.resize(at);
            span.resize(at);
        }
    }
    // NaN: the entry's span has changed since it was taken.
    if (at < who.size() && span[at] == span[at]) return span[at];
    const float made = c ? SpanOf(*c) : 0.0f;
    if (at < who.size()) {
        span[at] = made;
    } else if (at == who.size()) {
        who.push_back(c);
        span.push_back(made);
    }
    return made;
}

void DeferredArrangement::ForgetSums(const NodeWindow& parent, int from, const NodeWindow& changed) {
    auto kept = sums_.find(&parent);
    if (kept == sums_.end()) return;
    Sums& sums = kept->second;
    // before[i] adds the spans before entry i: those up to entry from stay, and the spans
    // of the entries after it are taken again only where those entries changed too. The
    // changed entry's span is marked where the kept entries list it: at from, or a few places
    // further when entries gone before it are still listed.
    if (from < 0) {
        from = 0;
        sums.who.clear();
        sums.span.clear();
    } else {
        size_t at = static_cast<size_t>(from);
        while (at < sums.who.size() && at < static_cast<size_t>(from) + 8 && sums.who[at] != &changed) ++at;
        if (at < sums.who.size() && sums.who[at] == &changed) {
            sums.span[at] = std::numeric_limits<float>::quiet_NaN();
        } else if (static_cast<size_t>(from) < sums.who.size()) {
            sums.who.resize(static_cast<size_t>(from));
            sums.span.resize(static_cast<size_t>(from));
        }
    }
    if (from + 1 < static_cast<int>(sums.before.size())) sums.before.resize(static_cast<size_t>(from) + 1);
}

void DeferredArrangement::ClearSums() {
    if (sums_.empty()) return;
    // Clearing a map costs its buckets, and a burst owed at the root leaves as many as the
    // diagram has parents: the next debts (of one small parent each) start from a new map.
    if (sums_.bucket_count() > 4 * sums_.size() + 64)
        decltype(sums_)().swap(sums_);
    else
        sums_.clear();
}

void DeferredArrangement::ForgetSpans(NodeWindow* w) {
    // Told before the tables as they were are dropped: a parent's sums go from the entry
    // whose span changed, as the tree stood (a box appended since changes no sum before it;
    // one that has left is the first loop of Join's).
    for (; w && w != top_; w = w->parent) {
        spans_[*w].generation = 0;
        NodeWindow* p = w->parent;
        if (!p || !sums_.count(p)) continue;
        const int i = IndexAtRequest(*p, *w);
        if (i >= 0) ForgetSums(*p, i, *w);
    }
    if (w == top_) spans_[*w].generation = 0;
}

int DeferredArrangement::PathAtRequest(const NodeWindow& w, std::vector<Step>* path) const {
    // Tables outside the owed tree are not kept as they were: the way is looked for only
    // where it leads to the owed parent.
    if (!InOwedTree(w)) return 0;
    for (const NodeWindow* c = &w; c != top_;) {
        NodeWindow* p = ParentAtRequest(*c);
        if (!Touched(TouchOf(*c), *c) && c->childListings != 1) return -1;
        const int i = IndexAtRequest(*p, *c);
        if (i < 0) return -1;
        if (path) path->push_back({p, i});
        c = p;
    }
    return 1;
}

int DeferredArrangement::PlaceOf(const NodeWindow& w, int& x, int& y) {
    std::vector<Step> path;
    const int found = PathAtRequest(w, &path);
    if (found <= 0) return found;
    x = x_;
    y = y_;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        x = TreeLayout::ChildStripStart(x, SpansBefore(*it->parent, it->index));
        y = TreeLayout::ChildTop(y);
    }
    return 1;
}

// ---------------------------------------------------------------- the tree now

bool DeferredArrangement::InTreeNow(const NodeWindow& w) const {
    for (const NodeWindow* c = &w; c != top_; c = c->parent)
        if (!c->parent || !c->parent->children.Contains(c)) return false;
    return true;
}

bool DeferredArrangement::StaysUnder(const NodeWindow& w, const NodeWindow& c, const NodeWindow& box) const {
    if (&c == &box) return true;
    return c.parent == &w && w.children.Contains(&c);
}

bool DeferredArrangement::FindDepartures(std::vector<Departed>& out) {
    // A box leaves the owed tree only by a change of its own link, which touched it; a box
    // below it leaves with it and is placed by its layout.
    for (NodeWindow* w : touched_) {
        if (w == top_ || InTreeNow(*w)) continue;
        int x = 0, y = 0;
        const int placed = PlaceOf(*w, x, y);
        if (placed < 0) return false;
        if (placed > 0) out.push_back({w, x, y});
    }
    return true;
}

long long DeferredArrangement::LeastLeft(const NodeWindow& box) {
    // Every box of a subtree lies at or right of the subtree's strip start, and strips
    // start further right child by child: the walk goes down the tree in child order and
    // leaves a strip as soon as it starts at or right of the least edge found. A span is
    // computed only where the next strip is not already known to lie right of it.
    struct Frame {
        NodeWindow* w;
        int s;
        int next;
        float sum;
        NodeWindow* pending;  // the child whose span the sum still lacks
        bool exact;           // the sum holds every child's span so far
        bool counts;          // the box's own place is in the extents
    };
    long long best = LLONG_MAX;
    std::vector<Frame> stack{{top_, x_, 0, 0.0f, nullptr, true, true}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        const int count = Count(*f.w);
        if (f.pending) {
            NodeWindow* c = f.pending;
            f.pending = nullptr;
            const Box& cb = c->Box();
            const float lower = f.sum + (cb.Width() + cb.Height() / 2);
            if (f.s >= best || TreeLayout::ChildStripStart(f.s, lower) >= best) {
                f.next = count;
                f.exact = false;
            } else {
                f.sum = f.sum + SpanOf(*c);
            }
            continue;
        }
        if (f.next < count && f.s < best) {
            NodeWindow* c = At(*f.w, f.next++);
            if (!c) {
                f.sum = f.sum + 0.0f;
                continue;
            }
            const int cs = TreeLayout::ChildStripStart(f.s, f.sum);
            if (cs >= best) {
                f.next = count;
                f.exact = false;
                continue;
            }
            f.pending = c;
            if (!c->removed && StaysUnder(*f.w, *c, box))
                stack.push_back({c, cs, 0, 0.0f, nullptr, true, c != &box});
            continue;
        }
        if (f.next < count) f.exact = false;
        const Frame done = f;
        stack.pop_back();
        if (!done.counts || done.s >= best) continue;
        const Box& b = done.w->Box();
        const float footprint = b.Width() + b.Height() / 2;
        float span = TreeLayout::SpanOf(*done.w, done.sum);
        if (!done.exact && !done.w->collapsed) {
            // Known to lie right of the least edge from the spans summed so far, or else
            // its own span is needed.
            if (TruncateToInt(static_cast<float>(done.s) + (span - footprint) / 2) >= best) continue;
            span = SpanOf(*done.w);
        } else {
            spans_[*done.w] = Span{spanGeneration_, done.w->handle, span};
        }
        const long long x = TruncateToInt(static_cast<float>(done.s) + (span - footprint) / 2);
        if (x < best) best = x;
    }
    return best;
}

bool DeferredArrangement::NewOrigin(const NodeWindow& box, bool fromOwedTree, Terms& terms) {
    // The owed parent left out of the extents, the per-event layout would not run at all.
    if (top_->removed) return false;
    long long x = LeastLeft(box);
    long long y = y_;
    if (x == LLONG_MAX) return false;
    // From elsewhere, the box's subtree stands where it is until the layout takes it in.
    if (!fromOwedTree) {
        Bounds below;
        ViewTransform::SubtreeBounds(&box, below, false);
        if (!below.Empty()) {
            const long long bx = TruncateToInt(below.minX), by = TruncateToInt(below.minY);
            if (bx < x) x = bx;
            if (by < y) y = by;
        }
    }
    terms.x = static_cast<int>(x);
    terms.y = static_cast<int>(y);
    return true;
}

// ---------------------------------------------------------------- the preconditions

bool DeferredArrangement::MayOwe(const QuilloClient& client, const NodeWindow& box, Terms& terms) {
    // Exact moves. A layout moves a box by SetPosition, whose far edges are the old ones
    // plus the move: one layout at the end instead of one per request gives the same bits
    // while every such sum is exact, as it is while every edge lies on the half-pixel grid
    // (whole widths, boxes centred on them, moved by whole pixels). Nothing but a zoom
    // takes edges off the grid, and a zoom scales every box, the root's with them: the
    // root's box speaks for the whole view. The box's own edges too: its width enters the
    // strips of every departure placed below, and a new debt's box has just taken its
    // parent's box.
    //
    // Off the grid a far edge is rounded afresh by every move of the per-event layout, and
    // so is the width the next layout reads: a parent whose footprint its child's span
    // matches to the last bit there is centred on a strip start that truncation moves by a
    // whole pixel (found by the long mirror run at a negative strip start). The owed layout,
    // reading widths its one move has not rounded, can therefore miss a whole pixel, which
    // the rule of EdgesAgree forbids: off the grid nothing is owed.
    if (!Unzoomed(client) || !HasHalfPixelEdges(box)) return false;
    auto exactOrigin = [&terms] {
        // An origin exact in a float: strip starts are integers added to floats, and only
        // below 2^24 does every integer have a float of its own.
        return std::fabs(static_cast<float>(terms.x)) < kExactOrigin &&
               std::fabs(static_cast<float>(terms.y)) < kExactOrigin;
    };
    if (!Owing()) return exactOrigin();
    // The debt is one view's and one parent's.
    if (client_ != &client || box.parent != top_) return false;
    // A regular tree: a window listed by two tables is laid out once per listing, and the
    // place of a departed box is found from its one parent.
    if (irregular_) return false;
    for (const NodeWindow* w : touched_)
        if (w->childListings > 1) return false;
    // The box from the owed tree brings its subtree where the owed layout puts it; from
    // elsewhere, where it stands. A box whose way up is not known cannot be told apart.
    const int path = PathAtRequest(box, nullptr);
    if (path < 0) return false;
    // Every box that has left the owed tree since the last request gets the place the owed
    // layout gives it, where the per-event layout of that request left it: each must have
    // a known way up the tree as it stood.
    if (!FindDepartures(terms.departed)) return false;
    // The origin the per-event layout would start from now.
    return NewOrigin(box, path > 0, terms) && exactOrigin();
}

// ---------------------------------------------------------------- requests

void DeferredArrangement::Join(NodeWindow& box, const Terms& terms) {
    TreeLayout layout(*client_);
    for (const Departed& d : terms.departed) {
        layout.LayoutSubtree(d.box, d.x, d.y, *this);
        ForgetBoundsBelow(*d.box);
    }
    box.TakeParentBox();
    if (shadow_.Kept()) shadow_.Arrange(box);
    // A parent's sums hold up to its first entry that has left it.
    for (NodeWindow* w : touched_) {
        NodeWindow* p = ParentAtRequest(*w);
        if (p && sums_.count(p)) ForgetSums(*p, IndexAtRequest(*p, *w), *w);
    }
    // The strips of the tree as it is now: what changed, and everything above it, again.
    for (NodeWindow* w : touched_) ForgetSpans(w);
    ForgetSpans(&box);
    StartOver();
    x_ = terms.x;
    y_ = terms.y;
}

void DeferredArrangement::StartOver() {
    if (++touchGeneration_ == 0) touchGeneration_ = 1;
    touched_.clear();
    tables_.clear();
    irregular_ = false;
}

void DeferredArrangement::Begin(QuilloClient& client, NodeWindow& box, const Terms& terms) {
    if (checking_) shadow_.Begin(client, box);
    client_ = &client;
    top_ = box.parent;
    x_ = terms.x;
    y_ = terms.y;
    if (++spanGeneration_ == 0) spanGeneration_ = 1;
    ClearSums();
    StartOver();
    RegisterPendingBoxes(this);
}

void DeferredArrangement::ArrangeWith(QuilloClient& client, NodeWindow& box) {
    BoxOwnerScope owner;
    Terms terms;
    if (Owing() && MayOwe(client, box, terms)) {
        Join(box, terms);
        return;
    }
    Pay();
    box.TakeParentBox();
    NodeWindow* parent = box.parent;
    if (!parent) return;
    Bounds bounds;
    ViewTransform::SubtreeBounds(parent, bounds, true);
    if (bounds.Empty()) return;
    terms.x = TruncateToInt(bounds.minX);
    terms.y = TruncateToInt(bounds.minY);
    if (MayOwe(client, box, terms)) {
        Begin(client, box, terms);
        return;
    }
    TreeLayout(client).LayoutSubtree(parent, terms.x, terms.y);
    if (!bounds_) return;
    // The entries above take the parent's tree's new bounds in place of the old.
    if (parent->IsRootBox())
        bounds_->Clear();
    else
        bounds_->Rearranged(parent);
}

void DeferredArrangement::ForgetBoundsBelow(NodeWindow& top) {
    if (!bounds_) return;
    // What top's parent counts of it, to be replaced by what the layout made (the entries
    // above then stay, instead of being made again up to the root at the next request).
    Bounds before;
    const bool carry = bounds_->CountedOf(&top, before);
    // The tree the owed layout walked, which still holds the boxes that have left it since:
    // those moved where they are now, so the entries of their new parents go too.
    std::vector<NodeWindow*> stack{&top};
    while (!stack.empty()) {
        NodeWindow* w = stack.back();
        stack.pop_back();
        bounds_->Forget(w);
        if (w != &top && w->parent != ParentAtRequest(*w)) bounds_->Invalidate(w->parent);
        for (int i = 0, n = Count(*w); i < n; ++i)
            if (NodeWindow* c = At(*w, i)) stack.push_back(c);
    }
    if (carry)
        bounds_->Relaid(&top, before);
    else
        bounds_->Invalidate(top.parent);
}

void DeferredArrangement::Pay() { End(true); }

void DeferredArrangement::Discard() { End(false); }

void DeferredArrangement::Trim() {
    if (Owing()) return;
    spans_.Free();
    touches_.Free();
}

void DeferredArrangement::End(bool pay) {
    if (!Owing()) return;
    // Out of the registry before anything moves: the layout's own moves pay nothing.
    UnregisterPendingBoxes(this);
    QuilloClient& client = *client_;
    client_ = nullptr;
    if (pay) {
        TreeLayout(client).LayoutSubtree(top_, x_, y_, *this);
        // The owed tree has moved; the root's is everything, dropped at once.
        if (bounds_ && top_->IsRootBox())
            bounds_->Clear();
        else
            ForgetBoundsBelow(*top_);
        if (shadow_.Kept() && !shadow_.Matches()) ++mismatches_;
    }
    shadow_.Forget();
    StartOver();
    ClearSums();
    top_ = nullptr;
}

}  // namespace quillo
