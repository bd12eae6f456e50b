// Bounds on what a scene document may hold. Anything beyond them is refused as damaged
// or hostile input before the scene is touched; saving checks the same bounds so that
// every file written can be read back.
#pragma once

#include <cstddef>

namespace scenefiles {

// Far beyond what users have (a million-node scene file is about 260 MB), and within what
// the parsers' int line and column counts reach.
constexpr size_t kMaxFileBytes = size_t(1536) << 20;    // native files and .gltf text
constexpr size_t kMaxGltfJsonBytes = size_t(64) << 20;  // the JSON chunk of a .glb
constexpr size_t kMaxNodes = 4000000;
constexpr size_t kMaxNameBytes = 1024;  // node, material and set names
// Imported names leave room for the "_<n>" that makes them unique.
constexpr size_t kMaxImportedNameBytes = kMaxNameBytes - 16;
constexpr size_t kMaxChunksPerNode = 1024;
constexpr size_t kMaxChunkBytes = size_t(16) << 20;
constexpr size_t kMaxNamedSets = 10000;
constexpr size_t kMaxColourKeys = 100000;  // of one material
constexpr int kMaxJsonDepth = 64;  // the native format needs 6

}  // namespace scenefiles
