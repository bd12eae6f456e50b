// What the painting and the hit tests walk, made once per layout revision of the client
// (and again when the host's current time has changed, at which the categories are read):
// the boxes in the order of the painting's tree walk (from the root's box through the
// children tables, each box before its children, children in table order, not below a
// collapsed box), each with its category and the target line it draws, and three trees
// of bounding rectangles over them: the boxes, the lines to their parents and the target
// lines. A later box in the walk is painted over an earlier one and found first by the hit
// tests, so queries run in walk order for painting and in reverse for hit testing.
//
// Zoom and pan move every box by one map (model/ViewMap.h) without changing the layout
// revision: each tree of rectangles stays in the frame it was made in, and a query is
// taken back through the map into that frame, grown by the map's slack; what it finds is
// then tested against the boxes themselves. A change of the boxes' sizes (the painter's
// width fit after a zoom) makes the boxes' rectangles again (RemakeBoxes); the lines join
// the boxes' centres, which a fit leaves where they are, and stay.
//
// The rectangles are kept with a margin that covers the last rounding steps of a width
// fit, so the few boxes whose fit still moves them by a rounding step after a paint do not
// make the index stale; every other change to the boxes bumps the client's revision.
#pragma once

#include "model/QuilloClient.h"
#include "render/BoundsTree.h"

#include <vector>

namespace quillo {

class DiagramIndex {
public:
    struct TargetLink {
        int rank;  // of the box whose node has the target
        NodeWindow* source;
        NodeWindow* end;
    };

    // Walks the client's tree and builds the rectangles from the boxes as they stand.
    void Build(QuilloClient& client);
    // Built for the client's layout as it stands now (through any zoom and pan since), at
    // the host's current time.
    bool IsCurrentFor(const QuilloClient& client) const {
        return client_ == &client && boxFrame_.layout == client.LayoutRevision() &&
               lineFrame_.layout == client.LayoutRevision() && time_ == client.CurrentTime();
    }
    // An edit other than a zoom or a pan has just moved the client's layout revision; the
    // index was current before it, when the client's view map was mapBefore, and the edit
    // moved no box's centre beyond a rounding step (a width fit) and no box's rectangle
    // beyond the margins, or it moved only boxes the caller makes again. The rectangles are
    // taken over into the new revision.
    void Adopt(const QuilloClient& client, const ViewMap& mapBefore);
    // The boxes' rectangles made again, in walk order: rect(rank) gives each box's
    // rectangle as it stands after whatever the caller did to it (called once per rank, in
    // order); the tree is taken only by TakeRemadeBoxes.
    template <class Rect>
    void RemakeBoxes(Rect rect) {
        const size_t count = order_.size();
        remade_.assign((count + BoundsTree::kFanOut - 1) / BoundsTree::kFanOut, Bounds());
        // Group by group, each group's rectangle grown where the pass keeps it.
        for (size_t g = 0, first = 1; first < count; ++g, first = g * BoundsTree::kFanOut) {
            const size_t end = first - first % BoundsTree::kFanOut + BoundsTree::kFanOut;
            Bounds grown;
            for (size_t rank = first; rank < end && rank < count; ++rank) grown.Grow(rect(static_cast<int>(rank)));
            remade_[g] = grown;
        }
    }
    // The rectangle of every box RemakeBoxes was given (until TakeRemadeBoxes).
    Bounds RemadeExtents() const {
        Bounds all;
        for (const Bounds& g : remade_) all.Grow(g);
        return all;
    }
    // After RemakeBoxes and the edit it went with: when the edit moved the layout revision,
    // the remade rectangles become the boxes' tree and the lines' are adopted (the index was
    // current before, at the view map mapBefore).
    void TakeRemadeBoxes(const QuilloClient& client, const ViewMap& mapBefore);
    // The boxes listed (and nothing else) were moved since the index was current, at the
    // layout revision layoutBefore and view map mapBefore: their rectangles and the lines
    // that touch them are made again, and the index is taken as current. False (nothing
    // done) when the index was not current then; boxes the walk left out (below a
    // collapsed box) change nothing.
    bool Translate(const QuilloClient& client, unsigned long long layoutBefore, const ViewMap& mapBefore,
                   const std::vector<NodeWindow*>& moved);
    void Forget() { client_ = nullptr; }

    int Count() const { return static_cast<int>(order_.size()); }
    NodeWindow* Box(int rank) const { return order_[rank]; }
    int Category(int rank) const { return categories_[rank]; }
    // Read where the windows keep them, so that a pass over every rank need not touch the
    // windows: the box (NodeWindow::BoxAddress), the slot of the window's handle (kNoSlot
    // without one), and whether the box has a label to fit (it has a node and is not the
    // root's box).
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    const quillo::Box* BoxAt(int rank) const {
        return slots_[rank] != kNoSlot32 ? client_->Slots().BoxAt(slots_[rank]) : order_[rank]->BoxAddress();
    }
    size_t Slot(int rank) const { return slots_[rank] == kNoSlot32 ? kNoSlot : slots_[rank]; }
    bool Fittable(int rank) const { return (flags_[rank] & kFittable) != 0; }
    // One more than the largest slot of a box of the walk (0 without any).
    size_t SlotLimit() const { return slotLimit_; }
    const std::vector<TargetLink>& TargetLinks() const { return targets_; }
    // Whether the box of rank has a line to its parent (the lines to the root's box are
    // never drawn or found and are not kept).
    bool HasLine(int rank) const { return (flags_[rank] & kLine) != 0; }

    // visit(rank) for every box, or every line to a parent, whose rectangle may meet r, in
    // walk order; visit returns false to stop.
    template <class Visit>
    void BoxesMeeting(const RECT& r, Visit visit) const {
        boxTree_.Query(InFrame(boxFrame_, Grown(r, 1.0f)), false, visit);
    }
    template <class Visit>
    void LinesMeeting(const RECT& r, Visit visit) const {
        lineTree_.Query(InFrame(lineFrame_, Grown(r, 1.0f)), false, visit);
    }
    // visit(i) for TargetLinks()[i].
    template <class Visit>
    void TargetLinksMeeting(const RECT& r, Visit visit) const {
        targetTree_.Query(InFrame(lineFrame_, Grown(r, 1.0f)), false, visit);
    }
    // accept(rank) for the boxes (lines) that may lie within reach of (x, y), last in walk
    // order first, until one accepts: its rank, or -1.
    template <class Accept>
    int LastBoxNear(int x, int y, float reach, Accept accept) const {
        return LastNear(boxTree_, boxFrame_, x, y, reach, accept);
    }
    template <class Accept>
    int LastLineNear(int x, int y, float reach, Accept accept) const {
        return LastNear(lineTree_, lineFrame_, x, y, reach, accept);
    }

private:
    // The frame a tree's rectangles are in: base maps them to the client's boxes as they
    // stood at the layout revision; the client's view map since then does the rest.
    struct Frame {
        unsigned long long layout = 0;
        ViewMap base;
    };

    static Bounds Grown(const RECT& r, float by) {
        return {static_cast<float>(r.left) - by, static_cast<float>(r.right) + by, static_cast<float>(r.top) - by,
                static_cast<float>(r.bottom) + by};
    }
    // A rectangle of client pixels in the frame's own, grown by the map's slack.
    Bounds InFrame(const Frame& frame, const Bounds& r) const;
    template <class Accept>
    int LastNear(const BoundsTree& tree, const Frame& frame, int x, int y, float reach, Accept accept) const {
        int found = -1;
        const RECT point{x, y, x, y};
        tree.Query(InFrame(frame, Grown(point, reach)), true, [&](int rank) {
            if (!accept(rank)) return true;
            found = rank;
            return false;
        });
        return found;
    }

    void BuildTrees(const WindowSlots& slots);
    void BuildTargetTree();
    // The frame taken into the client's present layout revision, from the view map before
    // an edit, with room for a rounding step of every box's centre.
    Frame Carried(const Frame& frame, const ViewMap& mapBefore) const;
    // The rank of a box of the walk, or -1.
    int RankOf(const NodeWindow& w);
    bool MakeRanks();

    const QuilloClient* client_ = nullptr;
    TimeValue time_ = 0;
    Frame boxFrame_, lineFrame_;
    // The largest magnitude of the rectangles' edges in their frames.
    float magnitude_ = 0.0f;
    // Rank by the slot of the box's handle, made when first asked for after a Build;
    // unusable when two boxes of the walk share a slot.
    std::vector<int> rankBySlot_;
    bool ranksMade_ = false;
    bool ranksUsable_ = false;
    // One more than the largest slot of the walk's boxes.
    size_t slotLimit_ = 0;
    std::vector<int> boxItems_, lineItems_;
    std::vector<NodeWindow*> order_;
    static constexpr unsigned kNoSlot32 = 0xFFFFFFFFu;
    static constexpr unsigned char kLine = 1, kFittable = 2;
    std::vector<unsigned char> categories_;
    std::vector<unsigned char> flags_;
    std::vector<unsigned> slots_;
    std::vector<TargetLink> targets_;
    std::vector<Bounds> remade_;
    BoundsTree boxTree_, lineTree_, targetTree_;
};

}  // namespace quillo
