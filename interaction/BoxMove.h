// MoveBoxBy: the Move tool's step for one box. The box moves by (dx, dy) in client pixels,
// with its lines repainted at the old and the new place; with children (or when the box is
// collapsed, whose hidden descendants always go with it) its unselected descendants move
// too. Selected descendants are left to their own selection entry, so that a drag of the
// selection moves every box once. Only the diagram changes: no host call, no undo.
#pragma once

#include "model/NodeWindow.h"

#include <vector>

namespace quillo {

// moved, when given, receives every box that moved. A drag step moving many boxes holds
// one BoxEdit around its calls.
void MoveBoxBy(NodeWindow& w, int dx, int dy, bool withChildren, std::vector<NodeWindow*>* moved = nullptr);

}  // namespace quillo
