// Whether the host's windows can be seen at all: under Wine's null display driver (what
// the project's tools choose when there is no X display) they exist but show nothing,
// and a window that waits for an answer waits forever.
#pragma once

namespace scenehost {

bool HasDisplay();

}  // namespace scenehost
