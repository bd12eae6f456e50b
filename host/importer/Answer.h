// The importer's answer on standard output, one JSON document:
//   {"importer": "sceneimport", "version": 1,
//    "materials": [{"name": "...", "colour": [r, g, b]}, ...],
//    "nodes": {"names": [...], "parents": [...], "kinds": [...], "materials": [...]}}
// where parents and materials hold an index or null, or, when the file could not be read:
//   {"importer": "sceneimport", "version": 1, "error": "..."}
// The host reads the document only once it is complete: an importer that dies midway
// leaves a document that does not parse.
#pragma once

#include "SceneOutline.h"
#include <string>

namespace sceneimport {

std::string OutlineAnswer(const Outline& outline);
std::string ErrorAnswer(const std::string& message);

}  // namespace sceneimport
