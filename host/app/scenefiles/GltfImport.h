// glTF 2.0 import: the node hierarchy of the chosen scene with names, kinds (a mesh gives
// geometry, a camera a camera, a KHR_lights_punctual light a light, anything else a
// helper) and materials (class id (2, 0), the glTF material's name and base colour).
// Buffers, accessors and images are neither read nor checked.
#pragma once

#include "ByteSource.h"
#include "Progress.h"
#include "SceneDesc.h"
#include <optional>
#include <string>
#include <string_view>

namespace scenefiles {

// Validates what the import reads; throws FileFault naming the place of the first fault.
// A well-formed document is read by the quick reader, anything else by the checked one.
SceneDesc ImportGltfJson(const std::string& jsonText, Progress& progress = NoProgress());
// The reader that parses the whole document first and checks it as it descends.
SceneDesc ImportGltfJsonChecked(const std::string& jsonText);
// The quick reader: the same description, or nothing when the document has anything it
// does not read exactly as the checked reader would (its faults in the first place).
std::optional<SceneDesc> QuickImportGltfJson(std::string_view jsonText, Progress& progress = NoProgress());

// What a glTF 1.0 document is told, text or binary.
constexpr const char* kGltf1Message = "this is a glTF 1.0 file; only glTF 2.0 files are read";

// The JSON chunk of a .glb container, after checking its header and chunk lengths; only
// the headers and the JSON chunk are read.
std::string ReadGlbJsonChunk(ByteSource& container);

}  // namespace scenefiles
