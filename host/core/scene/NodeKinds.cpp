// The object each node kind evaluates to.
#include "scene/NodeState.h"

namespace hostcore {

// The objects are built on the first call and last until the program ends, so callers must not
// delete the pointer. A kind outside the table gives null.
SceneObject* ObjectOfKind(NodeKind kind) {
    static KindObject objects[] = {KindObject(NodeKind::Geometry), KindObject(NodeKind::Shape),
                                   KindObject(NodeKind::Light),    KindObject(NodeKind::Camera),
                                   KindObject(NodeKind::Helper),   KindObject(NodeKind::SpaceWarp),
                                   KindObject(NodeKind::Other),    KindObject(NodeKind::Root)};
    for (KindObject& o : objects)
        if (o.kind == kind) return &o;
    return nullptr;
}

}  // namespace hostcore
