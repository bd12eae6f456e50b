// What the painting and the hit tests walk, made once per geometry revision of the client
// (and again when the host's current time has changed, at which the categories are read):
// the boxes in the order of the painting's tree walk (from the root's box through the
// children tables, each box before its children, children in table order, not below a
// collapsed box), each with its category and the target line it draws, and three trees
// of bounding rectangles over them: the boxes, the lines to their parents and the target
// lines. A later box in the walk is painted over an earlier one and found first by the hit
// tests, so queries run in walk order for painting and in reverse for hit testing.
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
    void Build(const QuilloClient& client);
    // The rectangles again, after boxes changed in place (the walk stays).
    void RebuildBounds();
    // Built for the client's boxes as they stand now, at the host's current time.
    bool IsCurrentFor(const QuilloClient& client) const {
        return client_ == &client && revision_ == client.GeometryRevision() && time_ == client.CurrentTime();
    }
    // The client's boxes changed since Build only within the rectangles' margins.
    void Adopt(const QuilloClient& client) { revision_ = client.GeometryRevision(); }
    // The boxes listed (and nothing else) were moved since the index was made for the
    // revision before: their rectangles and the lines that touch them are made again, and
    // the index is taken as current. False (nothing done) when the index was not current
    // for before; boxes the walk left out (below a collapsed box) change nothing.
    bool Translate(const QuilloClient& client, unsigned long long before, const std::vector<NodeWindow*>& moved);
    void Forget() { client_ = nullptr; }

    int Count() const { return static_cast<int>(order_.size()); }
    NodeWindow* Box(int rank) const { return order_[rank]; }
    int Category(int rank) const { return categories_[rank]; }
    const std::vector<TargetLink>& TargetLinks() const { return targets_; }
    // Whether the box of rank has a line to its parent (the lines to the root's box are
    // never drawn or found and are not kept).
    bool HasLine(int rank) const { return lines_[rank] != 0; }

    // visit(rank) for every box, or every line to a parent, whose rectangle may meet r, in
    // walk order; visit returns false to stop.
    template <class Visit>
    void BoxesMeeting(const RECT& r, Visit visit) const {
        boxTree_.Query(Grown(r, 1.0f), false, visit);
    }
    template <class Visit>
    void LinesMeeting(const RECT& r, Visit visit) const {
        lineTree_.Query(Grown(r, 1.0f), false, visit);
    }
    // visit(i) for TargetLinks()[i].
    template <class Visit>
    void TargetLinksMeeting(const RECT& r, Visit visit) const {
        targetTree_.Query(Grown(r, 1.0f), false, visit);
    }
    // accept(rank) for the boxes (lines) that may lie within reach of (x, y), last in walk
    // order first, until one accepts: its rank, or -1.
    template <class Accept>
    int LastBoxNear(int x, int y, float reach, Accept accept) const {
        return LastNear(boxTree_, x, y, reach, accept);
    }
    template <class Accept>
    int LastLineNear(int x, int y, float reach, Accept accept) const {
        return LastNear(lineTree_, x, y, reach, accept);
    }

private:
    static Bounds Grown(const RECT& r, float by) {
        return {static_cast<float>(r.left) - by, static_cast<float>(r.right) + by, static_cast<float>(r.top) - by,
                static_cast<float>(r.bottom) + by};
    }
    template <class Accept>
    static int LastNear(const BoundsTree& tree, int x, int y, float reach, Accept accept) {
        int found = -1;
        const RECT point{x, y, x, y};
        tree.Query(Grown(point, reach), true, [&](int rank) {
            if (!accept(rank)) return true;
            found = rank;
            return false;
        });
        return found;
    }

    void BuildTrees();
    // The rank of a box of the walk, or -1.
    int RankOf(const NodeWindow& w);
    bool MakeRanks();

    const QuilloClient* client_ = nullptr;
    unsigned long long revision_ = 0;
    TimeValue time_ = 0;
    // Rank by the slot of the box's handle, made when first asked for after a Build;
    // unusable when two boxes of the walk share a slot.
    std::vector<int> rankBySlot_;
    bool ranksMade_ = false;
    bool ranksUsable_ = false;
    std::vector<int> boxItems_, lineItems_;
    std::vector<NodeWindow*> order_;
    std::vector<unsigned char> categories_;
    std::vector<unsigned char> lines_;
    std::vector<TargetLink> targets_;
    BoundsTree boxTree_, lineTree_, targetTree_;
};

}  // namespace quillo
