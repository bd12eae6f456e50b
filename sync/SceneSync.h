// SceneSync: the diagram's side of the host's reference notifications and undo for one
// client. The host notifies each node window of changes to its scene node: deletions take
// windows out of the diagram, selection changes are mirrored while AutoSync is on, link
// changes re-shape the tree of windows (sync/ChildReconciler.h) and arrange what moved
// (sync/AutoArrange.h), other changes repaint. Windows made inside the host's hold are
// recorded for undo; windows of nodes deleted outside a hold are handed over when the
// client window's deferred-work message arrives (sync/DeferredWork.h).
//
// Between notifications it keeps geometry (sync/SubtreeBoundsCache.h) only while nothing
// else can have moved a box (base/Activity.h).
#pragma once

#include "model/DiagramHooks.h"
#include "sync/SyncState.h"

namespace quillo {

class SceneSync : public SceneEventHandler {
public:
    RefResult NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part, RefMessage message) override;
    // Puts a NodeCreateRestore for w into the host's hold while one is active.
    void RecordCreation(QuilloClient& client, NodeWindow& w) override;
    void ReferenceDropped(NodeWindow& w) override;
    void ClientClosing(QuilloClient& client) override;

    // The client window's deferred-work message: each queued window is handed over
    // (HandOverDeleted) and freed if nothing refers to it; the scroll bars are brought up
    // to date. Returns what the message's default processing returns.
    LRESULT OnDeferredWork(QuilloClient& client, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Puts a NodeDeleteRestore for a removed w into the host's hold while one is active.
    void HandOverDeleted(QuilloClient& client, NodeWindow* w);

    // Off: the plain per-event algorithm, for comparison.
    void SetShortcuts(bool on) { state_.shortcuts = on; }
    size_t QueuedWindows() const { return state_.deferred.QueuedCount(); }

private:
    // The table of the host's messages: name traced, handler (none: traced only).
    struct MessageRow;
    static const MessageRow* RowOf(RefMessage message);
    void OnTargetDeleted(NodeWindow& w, ReferenceTarget* target);
    void OnChange(NodeWindow& w, ReferenceTarget* target);
    void OnSelectionChange(NodeWindow& w, ReferenceTarget* target);
    void OnNodeLink(NodeWindow& w, ReferenceTarget* target);
    void OnNameChange(NodeWindow& w, ReferenceTarget* target);
    void OnUnknown(NodeWindow& w, ReferenceTarget* target);

    // Held for each notification and undo call: geometry kept from the previous one is
    // dropped if other code ran since, and kept for the next only if no window or dialog
    // procedure is running around this one.
    class Entry;

    SyncState state_;
    unsigned long stamp_ = 0;
    int depth_ = 0;
};

}  // namespace quillo
