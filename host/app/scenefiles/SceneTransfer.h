// Between descriptions and the host's one scene.
#pragma once

#include "Progress.h"
#include "SceneDesc.h"

namespace scenefiles {

// Replaces the current scene with desc, which must be valid (indices in range, no parent
// cycles, each node the target of at most one other). Not undoable: the undo history is
// cleared, as for any new scene.
void BuildScene(const SceneDesc& desc, Progress& progress = NoProgress());

// The current scene, nodes in depth-first pre-order with children in the host's order.
SceneDesc CaptureScene(Progress& progress = NoProgress());

}  // namespace scenefiles
