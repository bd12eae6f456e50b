// The native scene file: one JSON object with a format name and version, the root's app
// data, a flat array of nodes (stable ids, parent ids, siblings in array order) and the
// named selection sets. Flat on purpose: a chain of any depth stays a few JSON levels.
//
//   {"format": "scenehost-scene", "version": 1,
//    "hideFlags": [KIND...], "currentTime": T,
//    "root": {"appData": [CHUNK...]},
//    "nodes": [{"id": 1, "parent": null or ID, "kind": "geometry", "name": "Box01",
//               "hidden": false, "frozen": false, "colour": [R, G, B] (0..255),
//               "material": null or {"classId": [A, B], "name": "...", "colour": [r, g, b] (0..1),
//                                    "keys": [{"time": T, "colour": [r, g, b]}...]},
//               "target": null or ID, "targetOrder": null or N, "groupHead": false,
//               "groupMember": false, "openGroup": false, "appData": [CHUNK...]}, ...],
//    "namedSets": [{"name": "...", "nodes": [ID...]}, ...]}
//   CHUNK: {"classId": [A, B], "superClassId": S, "subId": N, "data": "base64"}
//   KIND: "geometry", "shape", "light", "camera", "helper", "spacewarp" or "other": the
//   categories hidden by the host's hide-by-category flags.
//
// Text is UTF-8 (the host's code page in memory). Written files hold every member; when
// reading, id, parent, kind and name are required and the rest default to false, none,
// grey, 0 and empty, so files written before hideFlags, currentTime, keys and targetOrder
// existed read as they did. A member's openGroup follows its head's and is not applied on
// its own. Several nodes may name one target; targetOrder is a node's place among them (0
// is the one the target names back), in node order where it is absent. Material keys are
// in increasing time.
#pragma once

#include "Progress.h"
#include "SceneDesc.h"
#include <optional>
#include <string>
#include <string_view>

namespace scenefiles {

constexpr const char* kNativeFormatName = "scenehost-scene";
constexpr unsigned kNativeFormatVersion = 1;

// Validates the whole document; throws FileFault naming the place of the first fault.
// A well-formed document is read by the quick reader, anything else by the checked one.
SceneDesc ReadNativeScene(const std::string& text, Progress& progress = NoProgress());
// The reader that parses the whole document first and checks it as it descends.
SceneDesc ReadNativeSceneChecked(const std::string& text);
// The quick reader: the same description, or nothing when the document has anything it
// does not read exactly as the checked reader would (its faults in the first place).
std::optional<SceneDesc> QuickReadNativeScene(std::string_view text, Progress& progress = NoProgress());

// Throws FileFault when the scene holds something a file may not (see Limits.h).
std::string WriteNativeScene(const SceneDesc& scene, Progress& progress = NoProgress());
// The same text through the JSON library's values: the reference the writer is held to.
std::string WriteNativeSceneByDom(const SceneDesc& scene);

}  // namespace scenefiles
