// SceneSync: the diagram's side of the host's reference notifications and undo. The host
// notifies each node window of changes to its scene node; node windows made inside the
// host's hold are recorded for undo. One per client; the view wires it to its client.
#pragma once

#include "model/DiagramHooks.h"

namespace quillo {

class SceneSync : public SceneEventHandler {
public:
    RefResult NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part, RefMessage message) override;
    // Puts a NodeCreateRestore for w into the host's hold while one is active.
    void RecordCreation(QuilloClient& client, NodeWindow& w) override;
};

}  // namespace quillo
