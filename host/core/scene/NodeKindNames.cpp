// Node kinds: the super class each evaluates to, the names scene files and the automation
// use for them, and their hide-by-category flags. Plain values only, so the readers of
// scene documents can use them anywhere.
#include "hostcore/SceneValues.h"

namespace hostcore {

namespace {

struct KindInfo {
    NodeKind kind;
    const char* name;
    SClass_ID superClass;
    DWORD hideFlag;
};

constexpr KindInfo kKinds[] = {
    {NodeKind::Geometry, "geometry", GEOMOBJECT_CLASS_ID, HIDE_OBJECTS},
    {NodeKind::Shape, "shape", SHAPE_CLASS_ID, HIDE_SHAPES},
    {NodeKind::Light, "light", LIGHT_CLASS_ID, HIDE_LIGHTS},
    {NodeKind::Camera, "camera", CAMERA_CLASS_ID, HIDE_CAMERAS},
    {NodeKind::Helper, "helper", HELPER_CLASS_ID, HIDE_HELPERS},
    {NodeKind::SpaceWarp, "spacewarp", WSM_OBJECT_CLASS_ID, HIDE_WSMS},
    {NodeKind::Other, "other", SYSTEM_CLASS_ID, HIDE_SYSTEMS},
    {NodeKind::Root, "root", 0, 0},
};

const KindInfo* Find(NodeKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

SClass_ID SuperClassOf(NodeKind kind) {
    const KindInfo* k = Find(kind);
    return k ? k->superClass : 0;
}

const char* KindName(NodeKind kind) {
    const KindInfo* k = Find(kind);
    return k ? k->name : "";
}

std::optional<NodeKind> KindFromName(const std::string& name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

DWORD HideFlagOf(NodeKind kind) {
    const KindInfo* k = Find(kind);
    return k ? k->hideFlag : 0;
}

}  // namespace hostcore
