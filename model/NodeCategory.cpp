// The display category of a node window, from the super class of its evaluated object.
#include "model/NodeWindow.h"

namespace quillo {
namespace {

int CategoryOf(SClass_ID superClass) {
    switch (superClass) {
        case GEOMOBJECT_CLASS_ID: return 1;
        case SHAPE_CLASS_ID: return 2;
        case LIGHT_CLASS_ID: return 4;
        case CAMERA_CLASS_ID: return 8;
        case HELPER_CLASS_ID: return 16;
        case WSM_OBJECT_CLASS_ID: return 32;
        default: return 0;
    }
}

}  // namespace

int NodeWindow::NodeCategory() const {
    if (!node || node->IsRootNode()) return 0;
    Interface* ip = Host();
    return NodeCategoryAt(ip ? ip->GetCurrentTime() : 0);
}

int NodeWindow::NodeCategoryAt(TimeValue t) const {
    if (!node || node->IsRootNode()) return 0;
    // Evaluated afresh on every call: a node may evaluate to another kind of object later.
    const ObjectState state = node->EvalWorldState(t, 1);
    return state.obj ? CategoryOf(state.obj->SuperClassID()) : 0;
}

}  // namespace quillo
