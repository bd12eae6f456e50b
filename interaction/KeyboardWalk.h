// The keyboard's walk over the diagram's tree from the focused box: Down to its first child,
// Up to its parent, Right to its next sibling, Left to its previous one; at an end nothing
// happens. A collapsed box has no children for the walk, and the root's box is never
// reached. Without a focused box every step goes to the first box below the root's. The
// box reached gets the focus and is brought into view. Each step costs a few lookups,
// whatever the size of the diagram.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

enum class WalkStep { FirstChild, Parent, NextSibling, PreviousSibling };

// Where the step leads from box; null when nowhere.
NodeWindow* WalkTarget(const QuilloClient& client, const NodeWindow* box, WalkStep step);
// Takes the step from the focused box; true when the focus moved.
bool WalkFocus(QuilloClient& client, WalkStep step);

}  // namespace quillo
