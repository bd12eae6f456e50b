// The native scene file: one JSON object with a format name and version, the root's app
// data, a flat array of nodes (stable ids, parent ids, siblings in array order) and the
// named selection sets. Flat on purpose: a chain of any depth stays a few JSON levels.
#pragma once

#include "SceneDesc.h"
#include <string>

namespace scenefiles {

constexpr const char* kNativeFormatName = "scenehost-scene";
constexpr unsigned kNativeFormatVersion = 1;

// Validates the whole document; throws FileFault naming the place of the first fault.
SceneDesc ReadNativeScene(const std::string& text);

// Throws FileFault when the scene holds something a file may not (see Limits.h).
std::string WriteNativeScene(const SceneDesc& scene);

}  // namespace scenefiles
