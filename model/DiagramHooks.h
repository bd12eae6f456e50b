// What the model asks of the layers above it, as narrow interfaces. The view (shell/)
// implements ViewHost and wires a client's message and scene handlers (interaction/,
// sync/) when it makes the client, so the model never includes those layers.
#pragma once

#include "HostSdk.h"

namespace quillo {

class NodeWindow;
class QuilloClient;

// The view that holds a client: its toolbar dialog (the command dispatcher's window) and
// whether it is shown. The layers below the shell change the client's state only; code
// that changes it outside a command (a mouse tool giving way to another) tells the view,
// which shows the state on its toolbar.
class ViewHost {
public:
    virtual HWND ToolbarDialog() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void ClientStateChanged() = 0;

protected:
    ~ViewHost() = default;
};

// Every message of the client window, while the client is attached to it.
class ClientMessageHandler {
public:
    virtual LRESULT ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) = 0;
    // The client is going, its window with it (which no longer reaches the procedure).
    virtual void ClientClosing(QuilloClient&) {}

protected:
    ~ClientMessageHandler() = default;
};

// The host's notifications to node windows, the undo record of a node window's creation,
// the host letting go of a window's scene node (it is freeing the node), and the client's
// end.
class SceneEventHandler {
public:
    virtual RefResult NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part,
                                       RefMessage message) = 0;
    virtual void RecordCreation(QuilloClient& client, NodeWindow& w) = 0;
    virtual void ReferenceDropped(NodeWindow& w) = 0;
    // The client is being destroyed (its windows go next): what was kept for it goes now.
    virtual void ClientClosing(QuilloClient& client) = 0;

protected:
    ~SceneEventHandler() = default;
};

}  // namespace quillo
