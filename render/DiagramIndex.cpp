#include "render/DiagramIndex.h"

#include "model/NodeHandleTable.h"

#include <algorithm>
#include <cmath>

namespace quillo {
namespace {

// A width fit's last rounding steps move a box by a few units in the last place of its
// coordinates; 2^-19 of the magnitude is 16 of them.
constexpr float kRelativeMargin = 1.0f / 524288.0f;
constexpr float kMargin = 2.0f;

float Magnitude(const Bounds& b) {
    const float x = std::fmax(std::fabs(b.minX), std::fabs(b.maxX));
    const float y = std::fmax(std::fabs(b.minY), std::fabs(b.maxY));
    return std::fmax(x, y);
}

Bounds Grown(Bounds b, float by) {
    const float margin = by + kMargin + Magnitude(b) * kRelativeMargin;
    b.minX -= margin;
    b.minY -= margin;
    b.maxX += margin;
    b.maxY += margin;
    return b;
}

Bounds BoxBounds(const NodeWindow& w) { return Grown(BoundsOf(w.Box()), 0.0f); }

// A group of rectangles grown as each of them would be (the margin grows with the
// magnitude): its magnitude before.
float GrowGroup(Bounds& g, float by) {
    if (g.Empty()) return 0.0f;
    const float magnitude = Magnitude(g);
    g = Grown(g, by);
    return magnitude;
}

// Room around a line for its arrowhead's barbs, the pen and the hit tests' 2-pixel reach.
Bounds LineRoom(const NodeWindow& a, const NodeWindow& b) {
    return Grown(LineBounds(a.Box(), b.Box(), 0.0f), kLineReach);
}

// The map back (its slack left at none: T after its inverse only carries T's own).
ViewMap Inverse(const ViewMap& m) { return {1.0 / m.scale, -m.dx / m.scale, -m.dy / m.scale, 0.0}; }

// The float at or below v, at or above v.
float FloatBelow(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) <= v ? f : std::nextafter(f, -HUGE_VALF);
}
float FloatAbove(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) >= v ? f : std::nextafter(f, HUGE_VALF);
}

// The relative rounding of the double arithmetic taking a rectangle through a map.
constexpr double kMapRounding = 1.0e-12;

}  // namespace

void DiagramIndex::Build(QuilloClient& client) {
    // Current only once built whole: a throw half-way leaves the index stale, so nothing
    // reads the shorter tables it may have left.
    client_ = nullptr;
    const TimeValue time = client.CurrentTime();
    ranksMade_ = false;
    order_.clear();
    categories_.clear();
    flags_.clear();
    targets_.clear();
    slots_.clear();
    slotLimit_ = 0;
    const size_t expected = static_cast<size_t>(client.AllNodes().Count());
    order_.reserve(expected);
    categories_.reserve(expected);
    flags_.reserve(expected);
    slots_.reserve(expected);
    WindowSlots& slots = client.Slots();
    if (NodeWindow* root = client.RootWindow()) {
        // Each box before its children, children in table order; nothing below a collapsed
        // box. A removed box still listed as a child is left out with its subtree: its
        // node may be gone. Each box's facts are taken as it is met, while its window is
        // at hand.
        std::vector<NodeWindow*> stack{root};
        while (!stack.empty()) {
            NodeWindow* w = stack.back();
            stack.pop_back();
            const size_t rank = order_.size();
            order_.push_back(w);
            flags_.push_back(static_cast<unsigned char>((w->HasParentLine() ? kLine : 0) |
                                                        (w->node && !w->IsRootBox() ? kFittable : 0)));
            const size_t slot = NodeHandleTable::SlotOf(w->handle);
            slots_.push_back(w->handle ? static_cast<unsigned>(slot) : kNoSlot32);
            if (w->handle && slot + 1 > slotLimit_) slotLimit_ = slot + 1;
            // The category and whether the node names a target, as its slot keeps them for
            // this time, or asked of the host (and kept).
            SceneNode* node = w->node;
            bool namesTarget;
            unsigned char category;
            if (w->handle && node && slots.FactsHold(slot, time)) {
                category = static_cast<unsigned char>(slots.Category(slot));
                namesTarget = slots.NamesTarget(slot);
            } else {
                category = static_cast<unsigned char>(w->NodeCategory());
                namesTarget = node && node->GetTarget();
                if (w->handle && node) slots.SetFacts(slot, time, category, namesTarget);
            }
            categories_.push_back(category);
            if (namesTarget) {
                // Only the node that its target names back draws a target line.
                SceneNode* target = node->GetTarget();
                if (target && target->GetTargetingNode() == node)
                    if (NodeWindow* end = client.FindNodeWindow(target))
                        targets_.push_back({static_cast<int>(rank), w, end});
            }
            if (w->collapsed) continue;
            for (int i = w->children.Count() - 1; i >= 0; --i) {
                NodeWindow* c = w->children[i];
                if (c && !c->removed) stack.push_back(c);
            }
        }
    }
    BuildTrees(slots);
    client_ = &client;
    // The rectangles were made from the boxes as they stand: the base undoes the map.
    boxFrame_ = lineFrame_ = Frame{client.LayoutRevision(), Inverse(client.ViewMapSinceLayout())};
    time_ = time;
}

void DiagramIndex::BuildTrees(const WindowSlots& slots) {
    const size_t groups = (order_.size() + BoundsTree::kFanOut - 1) / BoundsTree::kFanOut;
    std::vector<Bounds> boxes(groups), lines(groups);
    for (size_t rank = 1; rank < order_.size(); ++rank) {
        const quillo::Box& b = slots_[rank] != kNoSlot32 ? *slots.BoxAt(slots_[rank]) : order_[rank]->Box();
        boxes[rank / BoundsTree::kFanOut].Grow(b);
        if (HasLine(static_cast<int>(rank)))
            lines[rank / BoundsTree::kFanOut].Grow(LineBounds(*order_[rank]->parent->BoxAddress(), b, 0.0f));
    }
    magnitude_ = 0.0f;
    for (Bounds& g : boxes) magnitude_ = std::fmax(magnitude_, GrowGroup(g, 0.0f));
    for (Bounds& g : lines) GrowGroup(g, kLineReach);
    boxTree_.BuildFromGroups(boxes, static_cast<int>(order_.size()));
    lineTree_.BuildFromGroups(lines, static_cast<int>(order_.size()));
    BuildTargetTree();
}

void DiagramIndex::BuildTargetTree() {
    std::vector<Bounds> items(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) items[i] = LineRoom(*targets_[i].source, *targets_[i].end);
    targetTree_.Build(items);
}

bool DiagramIndex::MakeRanks() {
    ranksMade_ = true;
    ranksUsable_ = false;
    size_t slots = 0;
    for (const NodeWindow* w : order_) slots = std::max(slots, NodeHandleTable::SlotOf(w->handle) + 1);
    rankBySlot_.assign(slots, -1);
    for (size_t rank = 0; rank < order_.size(); ++rank) {
        int& entry = rankBySlot_[NodeHandleTable::SlotOf(order_[rank]->handle)];
        if (entry >= 0) return false;
        entry = static_cast<int>(rank);
    }
    ranksUsable_ = true;
    return true;
}

int DiagramIndex::RankOf(const NodeWindow& w) {
    const size_t slot = NodeHandleTable::SlotOf(w.handle);
    if (slot >= rankBySlot_.size()) return -1;
    const int rank = rankBySlot_[slot];
    return rank >= 0 && order_[rank] == &w ? rank : -1;
}

Bounds DiagramIndex::InFrame(const Frame& frame, const Bounds& r) const {
    if (!client_) return r;
    const ViewMap& now = client_->ViewMapSinceLayout();
    if (frame.base.Identity() && now.Identity()) return r;
    const ViewMap t = now.After(frame.base);
    // Every rectangle stands within the slack of t's image of it; a query grown by that
    // (and by the rounding of this arithmetic) in the frame finds whatever it would find
    // among the boxes themselves.
    const double reach = static_cast<double>(magnitude_) * std::fabs(t.scale) + std::fabs(t.dx) + std::fabs(t.dy);
    const double grow = (t.slack + kMapRounding * (reach + std::fabs(r.minX) + std::fabs(r.maxX) + std::fabs(r.minY) +
                                                   std::fabs(r.maxY))) /
                        t.scale;
    return {FloatBelow((r.minX - t.dx) / t.scale - grow), FloatAbove((r.maxX - t.dx) / t.scale + grow),
            FloatBelow((r.minY - t.dy) / t.scale - grow), FloatAbove((r.maxY - t.dy) / t.scale + grow)};
}

DiagramIndex::Frame DiagramIndex::Carried(const Frame& frame, const ViewMap& mapBefore) const {
    Frame carried{client_->LayoutRevision(), mapBefore.After(frame.base)};
    // A width fit moves a centre by a rounding step (a unit in the last place) at most.
    const double reach = static_cast<double>(magnitude_) * std::fabs(carried.base.scale) +
                         std::fabs(carried.base.dx) + std::fabs(carried.base.dy);
    carried.base.slack += 4.0 * ViewMap::kUnit * reach;
    return carried;
}

void DiagramIndex::Adopt(const QuilloClient& client, const ViewMap& mapBefore) {
    // Nothing to take over when the edit wrote nothing.
    if (client_ != &client || boxFrame_.layout == client.LayoutRevision()) return;
    boxFrame_ = Carried(boxFrame_, mapBefore);
    lineFrame_ = Carried(lineFrame_, mapBefore);
}

void DiagramIndex::TakeRemadeBoxes(const QuilloClient& client, const ViewMap& mapBefore) {
    if (client_ != &client || boxFrame_.layout == client.LayoutRevision()) {
        remade_.clear();
        return;
    }
    magnitude_ = 0.0f;
    for (Bounds& g : remade_) magnitude_ = std::fmax(magnitude_, GrowGroup(g, 0.0f));
    boxTree_.BuildFromGroups(remade_, static_cast<int>(order_.size()));
    boxFrame_ = Frame{client.LayoutRevision(), ViewMap()};
    lineFrame_ = Carried(lineFrame_, mapBefore);
}

bool DiagramIndex::Translate(const QuilloClient& client, unsigned long long layoutBefore, const ViewMap& mapBefore,
                             const std::vector<NodeWindow*>& moved) {
    if (client_ != &client || boxFrame_.layout != layoutBefore || lineFrame_.layout != layoutBefore) return false;
    if (client.LayoutRevision() == layoutBefore) return true;  // nothing moved
    if (!ranksMade_) MakeRanks();
    if (!ranksUsable_) return false;
    boxFrame_ = Carried(boxFrame_, mapBefore);
    lineFrame_ = Carried(lineFrame_, mapBefore);
    boxItems_.clear();
    lineItems_.clear();
    for (const NodeWindow* w : moved) {
        const int rank = RankOf(*w);
        if (rank < 0) continue;
        boxItems_.push_back(rank);
        if (HasLine(rank)) lineItems_.push_back(rank);
        // The lines from its children end at its centre.
        if (w->collapsed) continue;
        for (int i = 0; i < w->children.Count(); ++i) {
            const NodeWindow* c = w->children[i];
            const int childRank = c ? RankOf(*c) : -1;
            if (childRank >= 0 && HasLine(childRank)) lineItems_.push_back(childRank);
        }
    }
    // The moved boxes' rectangles, in the frames' own pixels.
    auto inFrame = [this](const Frame& frame, const Bounds& r) {
        const Bounds b = InFrame(frame, r);
        magnitude_ = std::fmax(magnitude_, Magnitude(b));
        return b;
    };
    boxTree_.Refresh(boxItems_, [&](int rank) {
        return rank > 0 ? inFrame(boxFrame_, BoxBounds(*order_[rank])) : Bounds();
    });
    lineTree_.Refresh(lineItems_, [&](int rank) {
        return HasLine(rank) ? inFrame(lineFrame_, LineRoom(*order_[rank]->parent, *order_[rank])) : Bounds();
    });
    // Target lines are few: all of them again, in the lines' frame.
    if (!targets_.empty()) {
        std::vector<Bounds> items(targets_.size());
        for (size_t i = 0; i < targets_.size(); ++i)
            items[i] = inFrame(lineFrame_, LineRoom(*targets_[i].source, *targets_[i].end));
        targetTree_.Build(items);
    }
    return true;
}

}  // namespace quillo
