// What scenehost takes from an imported scene: the nodes below the file's root node in
// depth-first pre-order with their names, parents, kinds and materials, and the materials'
// names and diffuse colours. Everything else Assimp read (meshes, animations, textures) is
// left behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct aiScene;

namespace sceneimport {

enum class Kind { Geometry, Camera, Light, Helper };
const char* KindName(Kind kind);  // "geometry", "camera", "light", "helper"

struct OutlineMaterial {
    std::string name;  // valid UTF-8, possibly empty
    float colour[3];   // diffuse, each 0..1
};

struct OutlineNode {
    std::string name;  // valid UTF-8, possibly empty
    int parent;        // index of an earlier node, -1 for a child of the file's root node
    Kind kind;
    int material;  // index into the materials, -1 for none
};

struct Outline {
    std::vector<OutlineMaterial> materials;
    std::vector<OutlineNode> nodes;
};

// Names are cut to maxNameBytes. Throws std::runtime_error when the scene has no root
// node, is not a tree, holds more than maxItems nodes or materials, or refers to meshes or
// materials it does not have.
Outline OutlineOf(const aiScene& scene, size_t maxItems, size_t maxNameBytes);

}  // namespace sceneimport
