// The diagram's undo records. NodeCreateRestore is put into the host's hold when a node
// window is made while the hold is active: undo takes the window out of the diagram, redo
// lists it again. NodeDeleteRestore is put when the window of a node deleted outside a
// hold is handed over while a hold is active; its undo and redo do nothing. Both keep their
// window allocated while they exist, and the last one to go frees it if nothing else
// refers to it by then (sync/WindowRelease.h).
//
// Records may outlive the diagram (the view can be closed while the host keeps its undo
// list). They name their client through its liveness token and their window through the
// client's handle table, so once the client is gone they find nothing and do nothing.
#pragma once

#include "HostSdk.h"

#include <memory>

namespace quillo {

class NodeWindow;
class QuilloClient;
struct SyncState;

// How many of the diagram's undo records exist, for the plug-in's leak trace.
int LiveUndoRecords();

class NodeWindowRecord : public RestoreObj {
public:
    ~NodeWindowRecord() override;
    int Size() override { return 1; }
    void EndHold() override {}
    CStr Description() override { return CStr("---"); }
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return -1; }

protected:
    NodeWindowRecord(SyncState* state, QuilloClient* client, NodeWindow* window);
    QuilloClient* LiveClient() const { return client_ ? *client_ : nullptr; }
    NodeWindow* LiveWindow() const;
    SyncState* State() const { return state_; }

private:
    std::shared_ptr<QuilloClient*> client_;
    unsigned int window_ = 0;  // handle in the client's table
    SyncState* state_ = nullptr;
};

class NodeCreateRestore : public NodeWindowRecord {
public:
    NodeCreateRestore(SyncState* state, QuilloClient* client, NodeWindow* window)
        : NodeWindowRecord(state, client, window) {}
    ~NodeCreateRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
};

class NodeDeleteRestore : public NodeWindowRecord {
public:
    NodeDeleteRestore(SyncState* state, QuilloClient* client, NodeWindow* window)
        : NodeWindowRecord(state, client, window) {}
    ~NodeDeleteRestore() override;
    void Restore(int) override {}
    void Redo() override {}
};

}  // namespace quillo
