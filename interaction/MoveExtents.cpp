/*
 * Gives the diagram's extents after each step of a move without measuring the resting boxes again.
 * MeasureOthers measures those once, and After adds the moving boxes' current rectangles. A
 * different client, moved list or geometry revision forces a new measurement.
 */
#include "interaction/MoveExtents.h"

#include "layout/ViewTransform.h"
#include "model/NodeHandleTable.h"

namespace quillo {

void MoveExtents::MeasureOthers(QuilloClient& client, const std::vector<NodeWindow*>& moved) {
    if (++mark_ == 0) {
        // Once the counter wraps to 0, stale stamps could match again, so all are cleared; 0 stays
        // the mark of an unstamped slot.
        marks_.assign(marks_.size(), 0);
        mark_ = 1;
    }
    for (const NodeWindow* w : moved) {
        const size_t slot = NodeHandleTable::SlotOf(w->handle);
        if (slot >= marks_.size()) marks_.resize(slot + 1, 0);
        marks_[slot] = mark_;
    }
    // A window without a handle (a full table) shares no slot with the moving ones.
    ViewTransform(client).DiagramExtentsApart(
        [&](const NodeWindow& w) {
            const size_t slot = NodeHandleTable::SlotOf(w.handle);
            return w.handle != 0 && slot < marks_.size() && marks_[slot] == mark_;
        },
        others_, counted_);
    client_ = &client;
    moved_ = moved;
}

Bounds MoveExtents::After(QuilloClient& client, unsigned long long before, const std::vector<NodeWindow*>& moved) {
    Bounds extents;
    for (const NodeWindow* w : moved) {
        if (w->handle != 0) continue;
        // Not told apart from the others by a slot: measured whole.
        client_ = nullptr;
        ViewTransform(client).DiagramExtents(extents, false);
        return extents;
    }
    if (client_ != &client || revision_ != before || moved != moved_) MeasureOthers(client, moved);
    extents = others_;
    for (const NodeWindow* w : counted_) extents.Grow(w->Box());
    // Taken after the move: if this step ends at revision 9, the next reuses the measurement only
    // when its before is 9.
    revision_ = client.GeometryRevision();
    return extents;
}

}  // namespace quillo
