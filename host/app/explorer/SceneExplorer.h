// The scene explorer pane: a tree view of the scene kept up to date through the same
// reference notifications a plug-in gets. It shows hidden, frozen and selected nodes;
// click, Ctrl+click and Shift+click change the host's selection. Children are filled in
// when their parent is first expanded, and only nodes with an item are observed, so a
// very large or very deep scene costs items, references and work only for what the user
// opens: an edit costs the items it touches and a look at the changed parent's children.
#pragma once

#include "hostcore/Scene.h"
#include "hostutil/Win32Handles.h"

#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace scenehost {

class SceneExplorer {
public:
    SceneExplorer();
    SceneExplorer(const SceneExplorer&) = delete;
    SceneExplorer& operator=(const SceneExplorer&) = delete;
    ~SceneExplorer();

    bool Create(HWND parent, int controlId);
    HWND Window() const { return tree_; }

    // Drops every reference and item, then observes the current scene afresh.
    void Rebuild();
    // Drops every reference and item (before the scene is replaced or torn down).
    void Detach();
    bool IsAttached() const { return root_ != nullptr; }
    // Attached to a scene root that is no longer the scene's (the scene was reset).
    bool IsStale() const;

    // The tree view's notifications, forwarded by the parent window.
    LRESULT OnNotify(NMHDR* header);

    // What the pane shows, for the status bar and for tests (changes heard so far are
    // applied first).
    HTREEITEM ItemOf(hostcore::HostNode* node);
    hostcore::HostNode* NodeOf(HTREEITEM item);
    std::string ItemText(hostcore::HostNode* node);
    bool ItemShownSelected(hostcore::HostNode* node);
    // Expands node's item (filling its children in); false when it has no item.
    bool Expand(hostcore::HostNode* node);
    size_t ObservedCount();
    size_t ItemCount();

    // Applies the changes heard from the scene since the last time (done by itself on a
    // message it posts, and before any question above).
    void Flush();

    // A click on an item with the modifier keys of the mouse message.
    void Click(hostcore::HostNode* node, bool control, bool shift);

    // Called by each node's observer with the host's message.
    void OnNodeMessage(hostcore::HostNode* node, RefMessage message);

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

    HTREEITEM CurrentItem(hostcore::HostNode* node) const;
    hostcore::HostNode* NodeAt(HTREEITEM item) const;
    // The node an item was made for, given the parameter it carries; null for a stale item.
    hostcore::HostNode* ListedAt(HTREEITEM item, LPARAM param) const;
    size_t CountItems() const;
    void BeginBatch();
    Entry* Observe(hostcore::HostNode* node);
    Entry* Find(hostcore::HostNode* node);
    const Entry* Find(hostcore::HostNode* node) const;
    bool IsPopulated(hostcore::HostNode* node) const;
    HTREEITEM InsertItem(hostcore::HostNode* node, hostcore::HostNode* parent, HTREEITEM after);
    void DeleteItem(hostcore::HostNode* node);
    void OnItemDeleted(const NMTREEVIEWA& tv);
    void UpdateItem(hostcore::HostNode* node);
    void OnGetDisplayInfo(TVITEMA& item);
    void Populate(hostcore::HostNode* node);
    void Reconcile(hostcore::HostNode* node);
    void ReplaceShownRange(hostcore::HostNode* node, size_t front, size_t oldEnd, size_t newEnd);
    // Items made afresh, with the branches that were filled in filled in again (and opened if
    // they were): cheaper than taking thousands of top-level items out one by one.
    void RebuildKeepingBranches();
    void OpenTopLevels();
    std::vector<hostcore::HostNode*> VisibleRange(hostcore::HostNode* from, hostcore::HostNode* to) const;
    void DropAll();
    void ReleaseRetired();

    LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw);
    HFONT BoldFont();
    static LRESULT CALLBACK TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTreeButtonDown(LPARAM lParam, WPARAM keys);

    HWND tree_ = nullptr;
    // The tree view's own procedure: ours sees its mouse presses first. (A subclass made
    // with SetWindowSubclass costs a window-property lookup on every message under Wine,
    // which made each item inserted forty times dearer.)
    WNDPROC treeProcedure_ = nullptr;
    hostutil::UniqueFont boldFont_;
    hostcore::HostNode* root_ = nullptr;
    hostcore::HostNode* anchor_ = nullptr;
    std::unordered_map<hostcore::HostNode*, Entry> entries_;
    // Changes heard from the scene go in batches: the tree view stops drawing at the first
    // and draws again when the batch is applied. A link change under a parent of many
    // children waits for the batch (a bulk edit then costs one look at each parent); under
    // a small one, and deletions, are applied at once.
    bool batching_ = false;
    // Posted to the tree view to end a batch.
    static constexpr UINT kFlushMessage = WM_APP + 1;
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
