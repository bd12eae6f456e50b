#include "sync/DeferredArrangement.h"

#include "base/Truncate.h"
#include "layout/ViewTransform.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace quillo {
namespace {

// A span not known yet (spans are never negative).
constexpr float kUnknownSpan = -1.0f;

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

bool DeferredArrangement::PerEventBoxes::Matches() const {
    for (size_t i = 0; i < windows_.size(); ++i) {
        const Box& now = windows_[i]->Box();
        if (std::memcmp(&now, &boxes_[i], sizeof now) == 0) continue;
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

void DeferredArrangement::BeforeTableChange(NodeWindow& w, bool appending) {
    if (!Owing()) return;
    Touch& t = Record(w);
    if (t.table < 0) {
        t.table = static_cast<int>(tables_.size());
        tables_.push_back({w.children.Count(), false, {}});
    }
    Table& table = tables_[t.table];
    if (appending || table.copied) return;
    // A copy's storage is kept for the next (a burst copies the root's wide table again and
    // again).
    if (!spareEntries_.empty()) {
        table.entries.swap(spareEntries_.back());
        spareEntries_.pop_back();
    }
    table.entries.reserve(table.count);
    for (int i = 0; i < table.count; ++i) table.entries.push_back(w.children[i]);
    table.copied = true;
}

void DeferredArrangement::BeforeLinkChange(NodeWindow& c) {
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
    const Touch t = TouchOf(parent);
    if (Touched(t, parent) && t.table >= 0 && tables_[t.table].copied) {
        const std::vector<NodeWindow*>& entries = tables_[t.table].entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == &child) return static_cast<int>(i);
        return -1;
    }
    const int i = parent.children.IndexOf(&child);
    return i < Count(parent) ? i : -1;
}

// ---------------------------------------------------------------- strips of the owed layout

float DeferredArrangement::SpanOf(NodeWindow& top) {
    // Post-order over the windows without a valid entry, summing in child order as the
    // layout does.
    struct Frame {
        NodeWindow* w;
        int next;
        float sum;
    };
    auto cached = [this](const NodeWindow& w, float& span) {
        const Span s = spans_.Get(w);
        if (s.generation != spanGeneration_ || s.handle != w.handle) return false;
        span = s.span;
        return true;
    };
    float span = 0.0f;
    if (cached(top, span)) return span;
    std::vector<Frame> stack{{&top, 0, 0.0f}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < Count(*f.w)) {
            NodeWindow* c = At(*f.w, f.next);
            float s = 0.0f;
            if (!c || cached(*c, s)) {
                f.sum = f.sum + s;
                ++f.next;
            } else {
                stack.push_back({c, 0, 0.0f});
            }
            continue;
        }
        span = TreeLayout::SpanOf(*f.w, f.sum);
        spans_[*f.w] = Span{spanGeneration_, f.w->handle, span};
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().sum = stack.back().sum + span;
            ++stack.back().next;
        }
    }
    return span;
}

float DeferredArrangement::SpansBefore(NodeWindow& parent, int index) {
    // The root's sums are kept: a burst appends to the root and asks about its children
    // again and again. They are sums over the root's entries in the owed tree (copied or
    // not), which change only where a request joins the debt (Join says where).
    const bool kept = &parent == root_;
    std::vector<float> local;
    std::vector<float>& sums = kept ? rootSums_ : local;
    if (sums.empty()) sums.push_back(0.0f);
    while (static_cast<int>(sums.size()) <= index) {
        const size_t k = sums.size() - 1;
        float span;
        if (kept && k < rootSpans_.size() && rootSpans_[k] >= 0.0f) {
            span = rootSpans_[k];
        } else {
            NodeWindow* c = At(parent, static_cast<int>(k));
            span = c ? SpanOf(*c) : 0.0f;
            if (kept) {
                if (rootSpans_.size() <= k) rootSpans_.resize(k + 1, kUnknownSpan);
                rootSpans_[k] = span;
            }
        }
        sums.push_back(sums.back() + span);
    }
    return sums[index];
}

void DeferredArrangement::ForgetSpans(NodeWindow* w) {
    for (; w; w = w->parent) {
        spans_[*w].generation = 0;
        if (w->parent != root_) continue;
        const int i = root_->children.IndexOf(w);
        if (i < 0) continue;
        if (i + 1 < static_cast<int>(rootSums_.size())) rootSums_.resize(i + 1);
        if (i < static_cast<int>(rootSpans_.size())) rootSpans_[i] = kUnknownSpan;
    }
}

int DeferredArrangement::PathAtRequest(const NodeWindow& w, std::vector<Step>* path) const {
    for (const NodeWindow* c = &w; c != root_;) {
        NodeWindow* p = ParentAtRequest(*c);
        if (!p) return 0;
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

// ---------------------------------------------------------------- requests

bool DeferredArrangement::InTreeNow(const NodeWindow& w) const {
    for (const NodeWindow* c = &w; c != root_; c = c->parent)
        if (!c->parent || !c->parent->children.Contains(c)) return false;
    return true;
}

bool DeferredArrangement::OriginHolds(const NodeWindow& box) const {
    // The owed layout puts the end of the chain of first children at the origin's x, and
    // the root's top at its y; every other box lies right of and below them.
    const NodeWindow* w = root_;
    for (;;) {
        const NodeWindow* first = nullptr;
        for (int i = 0, n = Count(*w); i < n && !first; ++i) first = At(*w, i);
        if (!first) break;
        w = first;
    }
    if (w == &box || root_->removed) return false;
    for (const NodeWindow* c = w; c != root_; c = c->parent)
        if (c->removed || !c->parent || !c->parent->children.Contains(c)) return false;
    return true;
}

bool DeferredArrangement::FindDepartures(std::vector<Departed>& out) {
    for (const Table& table : tables_) {
        if (!table.copied) continue;
        if (&table == RootTable()) {
            if (!FindRootDepartures(table, out)) return false;
            continue;
        }
        for (NodeWindow* e : table.entries)
            if (e && !InTreeNow(*e) && !Place(*e, out)) return false;
    }
    return true;
}

bool DeferredArrangement::Place(NodeWindow& e, std::vector<Departed>& out) {
    int x = 0, y = 0;
    const int placed = PlaceOf(e, x, y);
    if (placed < 0) return false;
    if (placed > 0) out.push_back({&e, x, y});
    return true;
}

const DeferredArrangement::Table* DeferredArrangement::RootTable() const {
    const Touch t = TouchOf(*root_);
    return Touched(t, *root_) && t.table >= 0 ? &tables_[t.table] : nullptr;
}

bool DeferredArrangement::FindRootDepartures(const Table& table, std::vector<Departed>& out) {
    // The root is always in the tree, and in a regular tree an entry still in its table is
    // its child: only the entries taken out since the request may have left (the table
    // has lost entries and gained some at its end, in order), and those are found by
    // going through both tables side by side. A table changed otherwise is looked at entry
    // by entry.
    const ChildTable& now = root_->children;
    const int count = now.Count();
    int k = 0;
    for (NodeWindow* e : table.entries) {
        if (k < count && now[k] == e) {
            ++k;
            continue;
        }
        if (e && !InTreeNow(*e) && !Place(*e, out)) return false;
    }
    return true;
}

bool DeferredArrangement::JoinsFromOutside(const NodeWindow& box) const {
    // Its subtree is outside the owed tree, so the per-event layouts have not moved it:
    // its boxes stand as they do here.
    std::vector<const NodeWindow*> pending;
    for (int i = 0; i < box.children.Count(); ++i) pending.push_back(box.children[i]);
    const float x = static_cast<float>(x_), y = static_cast<float>(y_);
    while (!pending.empty()) {
        const NodeWindow* w = pending.back();
        pending.pop_back();
        if (!w || w->removed) continue;
        // Listed twice, it would be laid out twice (the regular-tree clause).
        if (w->childListings != 1) return false;
        const Box& b = w->Box();
        if (!(b.left >= x && b.top >= y) || !HasHalfPixelEdges(*w)) return false;
        for (int i = 0; i < w->children.Count(); ++i) pending.push_back(w->children[i]);
    }
    return true;
}

// ---------------------------------------------------------------- the preconditions

bool DeferredArrangement::MayOwe(const QuilloClient& client, const NodeWindow& box, Terms& terms) {
    // Exact moves. A layout moves a box by SetPosition, whose far edges are the old ones
    // plus the move: one layout at the end instead of one per request gives the same bits
    // only while every such sum is exact, as it is while every edge lies on the half-pixel
    // grid (whole widths, boxes centred on them, moved by whole pixels). Nothing but a zoom
    // takes edges off the grid, and a zoom scales every box, the root's with them: the
    // root's box speaks for the whole view.
    if (!Unzoomed(client)) return false;
    // The box's own edges too: its width enters the strips of every departure placed below,
    // and a new debt's box has just taken the root's box.
    if (!HasHalfPixelEdges(box)) return false;
    if (!Owing()) {
        // An origin exact in a float: strip starts are integers added to floats, and only
        // below 2^24 does every integer have a float of its own.
        return std::fabs(static_cast<float>(terms.x)) < kExactOrigin &&
               std::fabs(static_cast<float>(terms.y)) < kExactOrigin;
    }
    // The debt is one view's.
    if (client_ != &client) return false;
    // A regular tree: a window listed by two tables is laid out once per listing, and the
    // place of a departed box is found from its one parent.
    if (irregular_) return false;
    for (const NodeWindow* w : touched_)
        if (w->childListings > 1) return false;
    // The request is for the owed tree's top.
    if (box.parent != root_) return false;
    // The box from the owed tree, or from outside it with every box below it right of and
    // below the origin: it brings its subtree where that stands, and a subtree that lay
    // left of or above the origin would move the per-event layout's origin. The owed tree's
    // boxes lie where the owed layout puts them, right of and below it; the box itself
    // takes the top's box.
    const int path = PathAtRequest(box, nullptr);
    if (path < 0 || (path == 0 && !JoinsFromOutside(box))) return false;
    // The origin unchanged: the per-event layout starts where the boxes' extents start,
    // the owed one at the origin of the first request.
    if (!OriginHolds(box)) return false;
    // Every box that has left the owed tree since the last request gets the place the owed
    // layout gives it, where the per-event layout of that request left it: each must have
    // a known way up the tree as it stood.
    return FindDepartures(terms.departed);
}

// ---------------------------------------------------------------- requests

void DeferredArrangement::Join(NodeWindow& box, const Terms& terms) {
    TreeLayout layout(*client_);
    for (const Departed& d : terms.departed) layout.LayoutSubtree(d.box, d.x, d.y, *this);
    box.TakeParentBox();
    if (shadow_.Kept()) shadow_.Arrange(box);
    // The strips of the tree as it is now: what changed, and everything above it, again.
    for (NodeWindow* w : touched_) ForgetSpans(w);
    ForgetSpans(&box);
    KeepRootSumsOfTableNow();
    StartOver();
}

void DeferredArrangement::KeepRootSumsOfTableNow() {
    // The root's table as it is now becomes the owed tree's: its kept sums hold up to the
    // first entry that differs from the one they were made over, and the spans kept go
    // with their entries (entries taken out shift the rest; those appended come last).
    const Touch t = TouchOf(*root_);
    if (!Touched(t, *root_) || t.table < 0 || !tables_[t.table].copied) return;
    const std::vector<NodeWindow*>& was = tables_[t.table].entries;
    const int now = root_->children.Count();
    std::vector<float> spans;
    spans.reserve(std::min(rootSpans_.size(), static_cast<size_t>(now)));
    int first = -1;
    size_t p = 0;
    for (int k = 0; k < now && p < rootSpans_.size(); ++k) {
        NodeWindow* e = root_->children[k];
        size_t q = p;
        while (q < was.size() && was[q] != e) ++q;
        if (q == was.size()) {
            // Not among the entries the spans were kept for: none is known from here.
            if (first < 0) first = k;
            break;
        }
        if (first < 0 && q != static_cast<size_t>(k)) first = k;
        spans.push_back(q < rootSpans_.size() ? rootSpans_[q] : kUnknownSpan);
        p = q + 1;
    }
    rootSpans_.swap(spans);
    if (first < 0) first = static_cast<int>(rootSpans_.size());
    if (first + 1 < static_cast<int>(rootSums_.size())) rootSums_.resize(first + 1);
}

void DeferredArrangement::StartOver() {
    if (++touchGeneration_ == 0) touchGeneration_ = 1;
    touched_.clear();
    for (Table& table : tables_) {
        if (table.entries.capacity() == 0) continue;
        table.entries.clear();
        spareEntries_.push_back(std::move(table.entries));
    }
    tables_.clear();
    irregular_ = false;
}

void DeferredArrangement::Begin(QuilloClient& client, NodeWindow& box, const Terms& terms) {
    if (checking_) shadow_.Begin(client, box);
    client_ = &client;
    root_ = box.parent;
    x_ = terms.x;
    y_ = terms.y;
    if (++spanGeneration_ == 0) spanGeneration_ = 1;
    rootSums_.clear();
    rootSpans_.clear();
    StartOver();
    RegisterPendingBoxes(this);
}

void DeferredArrangement::ArrangeParentWith(QuilloClient& client, NodeWindow& box) {
    BoxOwnerScope owner;
    Terms terms;
    if (Owing() && MayOwe(client, box, terms)) {
        Join(box, terms);
        return;
    }
    Pay();
    NodeWindow* parent = box.parent;
    if (!parent) return;
    box.TakeParentBox();
    Bounds bounds;
    ViewTransform::SubtreeBounds(parent, bounds, true);
    if (bounds.Empty()) return;
    terms.x = TruncateToInt(bounds.minX);
    terms.y = TruncateToInt(bounds.minY);
    if (MayOwe(client, box, terms))
        Begin(client, box, terms);
    else
        TreeLayout(client).LayoutSubtree(parent, terms.x, terms.y);
}

void DeferredArrangement::Pay() { End(true); }

void DeferredArrangement::Discard() { End(false); }

void DeferredArrangement::End(bool pay) {
    if (!Owing()) return;
    // Out of the registry before anything moves: the layout's own moves pay nothing.
    UnregisterPendingBoxes(this);
    QuilloClient& client = *client_;
    client_ = nullptr;
    if (pay) {
        TreeLayout(client).LayoutSubtree(root_, x_, y_, *this);
        if (shadow_.Kept() && !shadow_.Matches()) ++mismatches_;
    }
    shadow_.Forget();
    StartOver();
    spans_.Free();
    touches_.Free();
    std::vector<float>().swap(rootSums_);
    std::vector<std::vector<NodeWindow*>>().swap(spareEntries_);
    std::vector<float>().swap(rootSpans_);
}

}  // namespace quillo
