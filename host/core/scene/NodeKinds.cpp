// Node kinds: the super class each evaluates to and the names scene files and the
// automation use for them.
#include "scene/NodeState.h"

namespace hostcore {

namespace {

// Ties each node kind to its name and super class through one constant table, searched by kind for
// the name or class and by name for the kind. The objects that nodes evaluate to are a separate
// list, so a new kind needs an entry in both.
struct KindInfo {
    NodeKind kind;
    const char* name;
    SClass_ID superClass;
};

constexpr KindInfo kKinds[] = {
    {NodeKind::Geometry, "geometry", GEOMOBJECT_CLASS_ID}, {NodeKind::Shape, "shape", SHAPE_CLASS_ID},
    {NodeKind::Light, "light", LIGHT_CLASS_ID},            {NodeKind::Camera, "camera", CAMERA_CLASS_ID},
    {NodeKind::Helper, "helper", HELPER_CLASS_ID},         {NodeKind::SpaceWarp, "spacewarp", WSM_OBJECT_CLASS_ID},
    {NodeKind::Other, "other", SYSTEM_CLASS_ID},           {NodeKind::Root, "root", 0},
};

const KindInfo* Find(NodeKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

// 0 is also the root's super class, so it does not tell an unknown kind from the root.
SClass_ID SuperClassOf(NodeKind kind) {
    const KindInfo* k = Find(kind);
    return k ? k->superClass : 0;
}

const char* KindName(NodeKind kind) {
    const KindInfo* k = Find(kind);
    return k ? k->name : "";
}

SceneObject* ObjectOfKind(NodeKind kind) {
    // Built on the first call and shared by later ones; callers get a pointer into this array and
    // must not delete it.
    static KindObject objects[] = {KindObject(NodeKind::Geometry), KindObject(NodeKind::Shape),
                                   KindObject(NodeKind::Light),    KindObject(NodeKind::Camera),
                                   KindObject(NodeKind::Helper),   KindObject(NodeKind::SpaceWarp),
                                   KindObject(NodeKind::Other),    KindObject(NodeKind::Root)};
    for (KindObject& o : objects)
        if (o.kind == kind) return &o;
    return nullptr;
}

// The match is exact and case-sensitive: "light" gives Light, while "Light" gives nullopt.
std::optional<NodeKind> KindFromName(const std::string& name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

}  // namespace hostcore
