// Between descriptions and the host's one scene.
#pragma once

#include "Progress.h"
#include "SceneDesc.h"

namespace scenefiles {

// Replaces the current scene with desc, which must be valid (indices in range, no parent
// cycles, each node the target of at most one other). Not undoable: the undo history is
// cleared, as for any new scene.
void BuildScene(const SceneDesc& desc, Progress& progress = NoProgress());

// Adds desc's nodes to the current scene under its root as one undo entry (label), their
// names made unique against the scene's; desc must be valid as for BuildScene. Memory
// running out cancels the entry, so the scene is left as it was.
void MergeScene(SceneDesc desc, const std::string& label, Progress& progress = NoProgress());

// The current scene, nodes in depth-first pre-order with children in the host's order.
SceneDesc CaptureScene(Progress& progress = NoProgress());

}  // namespace scenefiles
