// NodeCreateRestore: the undo record of a node window's creation inside the host's hold.
// Undo takes the window out of the diagram, redo lists it again; when the host discards
// the record it frees the window if the window is out of the diagram by then.
//
// The record may outlive the diagram (the view can be closed while the host keeps its
// undo list). It therefore names its client through the client's liveness token and its
// window through the client's handle table: once the client is gone, or once someone
// else has freed the window, the record finds nothing and does nothing.
#pragma once

#include "HostSdk.h"

#include <memory>

namespace quillo {

class NodeWindow;
class QuilloClient;

class NodeCreateRestore : public RestoreObj {
public:
    NodeCreateRestore(QuilloClient* client, NodeWindow* window);
    ~NodeCreateRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void EndHold() override {}
    CStr Description() override { return CStr("---"); }
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return -1; }

private:
    QuilloClient* LiveClient() const { return client_ ? *client_ : nullptr; }
    NodeWindow* LiveWindow() const;

    std::shared_ptr<QuilloClient*> client_;
    unsigned int window_ = 0;  // handle in the client's table
};

}  // namespace quillo
