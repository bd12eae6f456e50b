// Import of the formats Assimp reads (FBX, Collada, OBJ, 3DS, Blender, LightWave, X, ASE,
// AC3D, Irrlicht, MS3D and more), through sceneimport: a Linux program beside the host's
// executable, built against the system's Assimp, that answers with the scene's outline.
// The file's root node stands for the scene root; its children become top-level nodes,
// with names (made unique), child order and kinds as the importer gives them, and each
// geometry node's material (class id (2, 0), the material's name and diffuse colour).
// The answer is checked as strictly as a scene file before anything is built from it.
#pragma once

#include "SceneDesc.h"
#include <string>
#include <vector>

namespace scenefiles {

// ".3ds", ".fbx"... in lower case: the extensions Assimp reads, less glTF's (read here).
const std::vector<std::string>& AssimpExtensions();
bool IsAssimpExtension(const std::string& lowerExtension);

// Runs the importer on the file; throws FileFault with the importer's error, or naming the
// place in its answer that is wrong.
SceneDesc ImportWithAssimp(const std::string& path);

// The answer document of the importer, checked; throws FileFault placed in it.
SceneDesc ReadImporterAnswer(const std::string& text);

// The importer program, as a path of this host; by default sceneimport beside the
// executable. An empty path restores the default.
void SetImporterProgram(const std::string& path);
std::string ImporterProgram();

}  // namespace scenefiles
