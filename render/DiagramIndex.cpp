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

// Room around a line for its arrowhead's barbs, the pen and the hit tests' 2-pixel reach.
Bounds LineRoom(const NodeWindow& a, const NodeWindow& b) {
    return Grown(LineBounds(a.Box(), b.Box(), 0.0f), kLineReach);
}

}  // namespace

void DiagramIndex::Build(const QuilloClient& client) {
    // Current only once built whole: a throw half-way leaves the index stale, so nothing
    // reads the shorter tables it may have left.
    client_ = nullptr;
    const TimeValue time = client.CurrentTime();
    ranksMade_ = false;
    order_.clear();
    categories_.clear();
    lines_.clear();
    targets_.clear();
    if (NodeWindow* root = client.RootWindow()) {
        // Each box before its children, children in table order; nothing below a collapsed
        // box. A removed box still listed as a child is left out with its subtree: its
        // node may be gone.
        std::vector<NodeWindow*> stack{root};
        while (!stack.empty()) {
            NodeWindow* w = stack.back();
            stack.pop_back();
            order_.push_back(w);
            if (w->collapsed) continue;
            for (int i = w->children.Count() - 1; i >= 0; --i) {
                NodeWindow* c = w->children[i];
                if (c && !c->removed) stack.push_back(c);
            }
        }
    }
    categories_.resize(order_.size());
    lines_.resize(order_.size());
    for (size_t rank = 0; rank < order_.size(); ++rank) {
        NodeWindow* w = order_[rank];
        categories_[rank] = static_cast<unsigned char>(w->NodeCategory());
        lines_[rank] = w->HasParentLine() ? 1 : 0;
        SceneNode* node = w->node;
        if (!node) continue;
        // Only the node that its target names back draws a target line.
        SceneNode* target = node->GetTarget();
        if (!target || target->GetTargetingNode() != node) continue;
        if (NodeWindow* end = client.FindNodeWindow(target)) targets_.push_back({static_cast<int>(rank), w, end});
    }
    BuildTrees();
    client_ = &client;
    revision_ = client.GeometryRevision();
    time_ = time;
}

void DiagramIndex::RebuildBounds() {
    BuildTrees();
    if (client_) revision_ = client_->GeometryRevision();
}

void DiagramIndex::BuildTrees() {
    std::vector<Bounds> items(order_.size());
    for (size_t rank = 1; rank < order_.size(); ++rank) items[rank] = BoxBounds(*order_[rank]);
    boxTree_.Build(items);
    for (size_t rank = 0; rank < order_.size(); ++rank)
        items[rank] = lines_[rank] ? LineRoom(*order_[rank]->parent, *order_[rank]) : Bounds();
    lineTree_.Build(items);
    items.resize(targets_.size());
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

bool DiagramIndex::Translate(const QuilloClient& client, unsigned long long before,
                             const std::vector<NodeWindow*>& moved) {
    if (client_ != &client || revision_ != before) return false;
    if (!ranksMade_) MakeRanks();
    if (!ranksUsable_) return false;
    boxItems_.clear();
    lineItems_.clear();
    for (const NodeWindow* w : moved) {
        const int rank = RankOf(*w);
        if (rank < 0) continue;
        boxItems_.push_back(rank);
        if (lines_[rank]) lineItems_.push_back(rank);
        // The lines from its children end at its centre.
        if (w->collapsed) continue;
        for (int i = 0; i < w->children.Count(); ++i) {
            const NodeWindow* c = w->children[i];
            const int childRank = c ? RankOf(*c) : -1;
            if (childRank >= 0 && lines_[childRank]) lineItems_.push_back(childRank);
        }
    }
    boxTree_.Refresh(boxItems_, [&](int rank) { return rank > 0 ? BoxBounds(*order_[rank]) : Bounds(); });
    lineTree_.Refresh(lineItems_, [&](int rank) {
        return lines_[rank] ? LineRoom(*order_[rank]->parent, *order_[rank]) : Bounds();
    });
    // Target lines are few: all of them again.
    if (!targets_.empty()) {
        std::vector<Bounds> items(targets_.size());
        for (size_t i = 0; i < targets_.size(); ++i) items[i] = LineRoom(*targets_[i].source, *targets_[i].end);
        targetTree_.Build(items);
    }
    revision_ = client.GeometryRevision();
    return true;
}

}  // namespace quillo
