#include "sync/SceneSync.h"

#include "model/QuilloClient.h"
#include "sync/NodeCreateRestore.h"

#include <new>

namespace quillo {

RefResult SceneSync::NodeNotification(NodeWindow& w, ReferenceTarget*, PartID& part, RefMessage message) {
    DebugPrint("\nNotifyRefChanged: %s %p msg:%x part:%lx", w.nodeRef ? w.nodeRef->GetName() : "",
               static_cast<void*>(w.node), message, static_cast<unsigned long>(part));
    return REF_SUCCEED;
}

void SceneSync::RecordCreation(QuilloClient& client, NodeWindow& w) {
    if (!theHold.Holding()) return;
    if (auto* record = new (std::nothrow) NodeCreateRestore(&client, &w)) theHold.Put(record);
}

}  // namespace quillo
