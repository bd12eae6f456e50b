// Scene documents: the native JSON scene file, glTF 2.0 import and the built-in demo scene.
#pragma once

#include "Progress.h"

#include <string>
#include <vector>

namespace scenefiles {

// Loads a native scene file, or imports by extension (glTF, or a format Assimp reads), replacing the current
// scene. On any fault returns false with an error naming the file and the place, and
// leaves the current scene untouched.
bool LoadSceneFile(const std::string& path, std::string* error, Progress& progress = NoProgress());

// Adds the nodes of an importable file (glTF, a format Assimp reads, or a native scene file,
// whose nodes bring their app data) to the current scene, under its root, as one undo entry with the given label; a name the scene has already gets "_2", "_3"...
// On any fault returns false with the error and leaves the scene untouched.
bool ImportSceneFile(const std::string& path, const std::string& label, std::string* error,
                     Progress& progress = NoProgress());

// Saves the whole scene as a native scene file, atomically (temporary file, then rename).
bool SaveSceneFile(const std::string& path, std::string* error, Progress& progress = NoProgress());

// Replaces the current scene with the built-in demo scene.
void BuildDemoScene();

// How a path is read, by its extension in any case: .gltf and .glb are imported here, the
// extensions Assimp reads through it; anything else is native.
enum class DocumentKind { Native, GltfText, GltfBinary, Assimp };
DocumentKind DocumentKindOf(const std::string& path);

// Every extension that is imported (".gltf", ".glb", ".fbx"...), lower case.
std::vector<std::string> ImportExtensions();

}  // namespace scenefiles
