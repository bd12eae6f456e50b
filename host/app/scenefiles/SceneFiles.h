// Scene documents: the native JSON scene file, glTF 2.0 import and the built-in demo scene.
#pragma once

#include "Progress.h"

#include <string>

namespace scenefiles {

// Loads a native scene file, or imports .gltf/.glb by extension, replacing the current
// scene. On any fault returns false with an error naming the file and the place, and
// leaves the current scene untouched.
bool LoadSceneFile(const std::string& path, std::string* error, Progress& progress = NoProgress());

// Adds the nodes of a glTF file (.gltf, .glb) to the current scene, under its root, as
// one undo entry with the given label; a name the scene has already gets "_2", "_3"...
// On any fault returns false with the error and leaves the scene untouched.
bool ImportSceneFile(const std::string& path, const std::string& label, std::string* error,
                     Progress& progress = NoProgress());

// Saves the whole scene as a native scene file, atomically (temporary file, then rename).
bool SaveSceneFile(const std::string& path, std::string* error, Progress& progress = NoProgress());

// Replaces the current scene with the built-in demo scene.
void BuildDemoScene();

// How a path is read: .gltf and .glb (any case) are imported, anything else is native.
enum class DocumentKind { Native, GltfText, GltfBinary };
DocumentKind DocumentKindOf(const std::string& path);

}  // namespace scenefiles
