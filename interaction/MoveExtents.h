// The diagram's extents while the Move tool drags boxes, for the scroll bars after each
// step: the boxes that stay put are measured once for the drag (again when anything else
// changed the boxes meanwhile, or a step moves other boxes than the last), the moving ones
// at every step, so a step costs what it moves. The extents are exactly those of
// ViewTransform::DiagramExtents.
#pragma once

#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

class MoveExtents {
public:
    // The whole diagram's extents after a step that moved the boxes listed, the client's
    // boxes being at revision before until the step.
    Bounds After(QuilloClient& client, unsigned long long before, const std::vector<NodeWindow*>& moved);

private:
    void MeasureOthers(QuilloClient& client, const std::vector<NodeWindow*>& moved);

    const QuilloClient* client_ = nullptr;
    unsigned long long revision_ = 0;
    // The boxes the others were measured without, and those of them the extents count.
    // They are looked at again only while the client's revision is the one after the
    // last step: a box leaves the diagram (and may be freed) only after a change of it.
    std::vector<NodeWindow*> moved_;
    std::vector<const NodeWindow*> counted_;
    Bounds others_;
    // The moving boxes, marked by the slot of their handle.
    std::vector<unsigned> marks_;
    unsigned mark_ = 0;
};

}  // namespace quillo
