// The scene explorer's items as a mirror of the scene, kept up to date through the same
// reference notifications a plug-in gets. Children are filled in when their parent is
// first expanded, and only nodes with an item are observed, so a very large or very deep
// scene costs items, references and work only for what the user opens: an edit costs the
// items it touches and a look at the changed parent's children. The pane (SceneExplorer)
// owns the tree view and forwards its notifications here.
#pragma once

#include "hostcore/Scene.h"

#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace scenehost {

class SceneExplorerItems {
public:
    // Posted to the tree view to end a batch; its procedure answers it with Flush.
    static constexpr UINT kFlushMessage = WM_APP + 1;

    SceneExplorerItems();
    SceneExplorerItems(const SceneExplorerItems&) = delete;
    SceneExplorerItems& operator=(const SceneExplorerItems&) = delete;
    ~SceneExplorerItems();

    // The tree view the items live in; null once it is destroyed.
    void SetTree(HWND tree) { tree_ = tree; }

    // Drops every reference and item, then observes the current scene afresh.
    void Rebuild();
    // Drops every reference and item.
    void DropAll();
    // How often every item has been dropped: what the pane remembers of an item is void
    // once it changes.
    uint64_t Generation() const { return generation_; }
    bool IsAttached() const { return root_ != nullptr; }
    // Attached to a scene root that is no longer the scene's (the scene was reset).
    bool IsStale() const;

    // As the items stand, without applying the changes heard meanwhile.
    HTREEITEM ItemOf(hostcore::HostNode* node) const;
    hostcore::HostNode* NodeAt(HTREEITEM item) const;
    // The node an item was made for, given the parameter it carries; null for a stale item.
    hostcore::HostNode* ListedAt(HTREEITEM item, LPARAM param) const;
    // The node (or the root) is observed: it has an item, or is the root.
    bool Observes(hostcore::HostNode* node) const;
    bool IsPopulated(hostcore::HostNode* node) const;
    // Fills in node's child items (its item must exist).
    void Populate(hostcore::HostNode* node);
    size_t ObservedCount() const;
    size_t CountItems() const;

    // The tree view's TVN_DELETEITEM: the entry of the item goes with it.
    void OnItemDeleted(const NMTREEVIEWA& tv);
    // Called by each node's observer with the host's message.
    void OnNodeMessage(hostcore::HostNode* node, RefMessage message);
    // Applies the changes heard from the scene since the last time.
    void Flush();
    // Observers of deleted items go here, outside any notification of theirs.
    void ReleaseRetired();

private:
    class NodeObserver;
    // The root and every node with an item. A filled-in node lists the children that
    // have items in the tree view's order, so no question to the tree view is needed to
    // see what changed.
    struct Entry {
        std::unique_ptr<NodeObserver> observer;
        HTREEITEM item = nullptr;  // null for the root
        bool populated = false;
        int depth = 0;  // of the item: 1 for the top level
        hostcore::HostNode* shownUnder = nullptr;  // whose item list holds this one
        std::vector<hostcore::HostNode*> shown;
    };

    void BeginBatch();
    Entry* Observe(hostcore::HostNode* node);
    Entry* Find(hostcore::HostNode* node);
    const Entry* Find(hostcore::HostNode* node) const;
    HTREEITEM InsertItem(hostcore::HostNode* node, hostcore::HostNode* parent, HTREEITEM after);
    void DeleteItem(hostcore::HostNode* node);
    void UpdateItem(hostcore::HostNode* node);
    void Reconcile(hostcore::HostNode* node);
    void ReplaceShownRange(hostcore::HostNode* node, size_t front, size_t oldEnd, size_t newEnd);
    // Items made afresh, with the branches that were filled in filled in again (and opened if
    // they were): cheaper than taking thousands of top-level items out one by one.
    void RebuildKeepingBranches();
    void OpenTopLevels();

    HWND tree_ = nullptr;
    hostcore::HostNode* root_ = nullptr;
    uint64_t generation_ = 0;
    std::unordered_map<hostcore::HostNode*, Entry> entries_;
    // Changes heard from the scene go in batches: the tree view stops drawing at the first
    // and draws again when the batch is applied. A link change under a parent of many
    // children waits for the batch (a bulk edit then costs one look at each parent); under
    // a small one, and deletions, are applied at once.
    bool batching_ = false;
    std::unordered_set<hostcore::HostNode*> pendingReconcile_;
    std::unordered_set<hostcore::HostNode*> pendingUpdate_;
    // Opened at the batch's end, once its items have been taken out: the tree view's cost of
    // opening an item grows with the number of items it has.
    std::unordered_set<hostcore::HostNode*> pendingExpand_;
    // Observers of deleted items: their references are dropped at once, the objects go
    // later, as one of them may be the observer whose notification is running.
    std::vector<std::unique_ptr<NodeObserver>> retired_;
};

}  // namespace scenehost
