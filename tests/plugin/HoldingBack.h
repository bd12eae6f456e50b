// A scene handler in front of the real one that can hold back link notifications, so a
// test can have a host report a move's attachment before its detachment.
#pragma once

#include "model/DiagramHooks.h"
#include "model/QuilloClient.h"
#include "sync/SceneSync.h"

#include <vector>

namespace quillo::test {

// Passes every notification on, except the link notifications of the windows it is told
// to hold back, which it keeps until Release.
class HoldingBackHandler : public SceneEventHandler {
public:
    explicit HoldingBackHandler(SceneSync& sync) : sync_(sync) {}

    RefResult NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part, RefMessage message) override {
        if (message == REFMSG_NODE_LINK && held_ == &w) {
            kept_.push_back({&w, target});
            return REF_SUCCEED;
        }
        return sync_.NodeNotification(w, target, part, message);
    }
    void RecordCreation(QuilloClient& client, NodeWindow& w) override { sync_.RecordCreation(client, w); }
    void ReferenceDropped(NodeWindow& w) override { sync_.ReferenceDropped(w); }
    void ClientClosing(QuilloClient& client) override { sync_.ClientClosing(client); }

    void HoldBack(NodeWindow* w) { held_ = w; }
    // Delivers what was kept, in order, and stops holding back.
    void Release() {
        held_ = nullptr;
        std::vector<Kept> kept;
        kept.swap(kept_);
        for (const Kept& k : kept) {
            PartID part = PART_ALL;
            sync_.NodeNotification(*k.window, k.target, part, REFMSG_NODE_LINK);
        }
    }
    size_t KeptCount() const { return kept_.size(); }

private:
    struct Kept {
        NodeWindow* window;
        ReferenceTarget* target;
    };
    SceneSync& sync_;
    NodeWindow* held_ = nullptr;
    std::vector<Kept> kept_;
};

// Puts a scene handler in front of the client's for one scope and the one it replaced back
// at its end, also when a failed assertion ends the test early: the client never calls a
// handler that is gone.
class HandlerInFront {
public:
    HandlerInFront(QuilloClient& client, ClientMessageHandler* messages, SceneEventHandler& handler)
        : client_(client), messages_(messages), replaced_(client.SceneEvents()) {
        client_.SetHandlers(messages_, &handler);
    }
    ~HandlerInFront() { client_.SetHandlers(messages_, replaced_); }
    HandlerInFront(const HandlerInFront&) = delete;
    HandlerInFront& operator=(const HandlerInFront&) = delete;

private:
    QuilloClient& client_;
    ClientMessageHandler* messages_;
    SceneEventHandler* replaced_;
};

}  // namespace quillo::test
