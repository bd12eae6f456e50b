/*
 * Queue and ScrollBarsChanged record work and ask for one wake-up message; TakeQueued and
 * TakeScrollBars each empty their own record, and only TakeQueued lets another message be posted.
 */
#include "sync/DeferredWork.h"

#include "resources/QuilloIds.h"

namespace quillo {

void DeferredWork::Post(QuilloClient& client) {
    if (posted_) return;
    // Without a client window nothing is posted; the client's end frees what is left.
    HWND window = client.ClientWindow();
    // A failed post leaves posted_ false, so the work stays recorded and the next request tries
    // again.
    posted_ = window && PostMessageA(window, QUILLO_DEFERRED_MESSAGE, 0, 0);
}

void DeferredWork::Queue(QuilloClient& client, NodeWindow& w) {
    if (!w.syncMarks.deletionQueued) {
        w.syncMarks.deletionQueued = true;
        queue_.push_back(w.handle);
    }
    Post(client);
}

void DeferredWork::ScrollBarsChanged(QuilloClient& client) {
    scrollBars_ = true;
    Post(client);
}

std::vector<NodeWindow*> DeferredWork::TakeQueued(QuilloClient& client) {
    // Reset before the caller handles the windows, so that work queued meanwhile posts a fresh
    // message.
    posted_ = false;
    std::vector<unsigned int> handles;
    handles.swap(queue_);
    std::vector<NodeWindow*> windows;
    windows.reserve(handles.size());
    for (unsigned int h : handles) {
        if (NodeWindow* w = client.Handles().Resolve(h)) {
            w->syncMarks.deletionQueued = false;
            windows.push_back(w);
        }
    }
    return windows;
}

bool DeferredWork::TakeScrollBars() {
    const bool due = scrollBars_;
    scrollBars_ = false;
    return due;
}

}  // namespace quillo
