// glTF 2.0 import: the node hierarchy of the chosen scene with names, kinds (a mesh gives
// geometry, a camera a camera, a KHR_lights_punctual light a light, anything else a
// helper) and materials (class id (2, 0), the glTF material's name and base colour).
// Buffers, accessors and images are neither read nor checked.
#pragma once

#include "SceneDesc.h"
#include <string>

namespace scenefiles {

// Validates what the import reads; throws FileFault naming the place of the first fault.
SceneDesc ImportGltfJson(const std::string& jsonText);

// The JSON chunk of a .glb container, after checking its header and chunk lengths.
std::string ReadGlbJsonChunk(const std::string& path);

}  // namespace scenefiles
