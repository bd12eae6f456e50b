// Bringing a box into view for the keyboard (the find's current match, the walk's focused
// box): the view zooms in about the box only if its label is not drawn at the current
// scale, to the reference scale, and pans so that the box stands inside the client area
// with a margin of two box heights (centred on an axis too short for that). A box already
// in view with its label drawn leaves the view as it is.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

void BringIntoView(QuilloClient& client, const NodeWindow& box);

}  // namespace quillo
