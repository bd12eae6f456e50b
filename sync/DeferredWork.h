// DeferredWork: what a burst of scene notifications leaves for the client window's next
// turn of the message loop, with one posted QUILLO_DEFERRED_MESSAGE (WM_USER + 3) however
// long the burst: the node windows of nodes deleted outside a hold (to be handed over to
// the undo system, or freed once nothing refers to them) and the scroll bars.
//
// The queue names windows by their handles, so a window freed meanwhile is skipped.
#pragma once

#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

class DeferredWork {
public:
    void Queue(QuilloClient& client, NodeWindow& w);
    void ScrollBarsChanged(QuilloClient& client);
    // The message is posted (if it is not yet) for other work that waits for it.
    void Wake(QuilloClient& client) { Post(client); }

    // The message has arrived: the queued windows (their queued marks cleared) in the
    // order they came, and whether the scroll bars are due.
    std::vector<NodeWindow*> TakeQueued(QuilloClient& client);
    bool TakeScrollBars();
    size_t QueuedCount() const { return queue_.size(); }

private:
    void Post(QuilloClient& client);

    std::vector<unsigned int> queue_;
    bool posted_ = false;
    bool scrollBars_ = false;
};

}  // namespace quillo
