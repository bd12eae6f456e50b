// The scene explorer pane: a tree view of the scene whose items follow it (the mirror,
// SceneExplorerItems). It shows hidden, frozen and selected nodes; click, Ctrl+click and
// Shift+click change the host's selection.
#pragma once

#include "explorer/SceneExplorerItems.h"
#include "hostcore/Scene.h"
#include "hostutil/Win32Handles.h"

#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <string>
#include <vector>

namespace scenehost {

class SceneExplorer {
public:
    SceneExplorer() = default;
    SceneExplorer(const SceneExplorer&) = delete;
    SceneExplorer& operator=(const SceneExplorer&) = delete;
    ~SceneExplorer();

    bool Create(HWND parent, int controlId);
    HWND Window() const { return tree_; }

    // Drops every reference and item, then observes the current scene afresh.
    void Rebuild() { items_.Rebuild(); }
    // Drops every reference and item (before the scene is replaced or torn down).
    void Detach() { items_.DropAll(); }
    bool IsAttached() const { return items_.IsAttached(); }
    // Attached to a scene root that is no longer the scene's (the scene was reset).
    bool IsStale() const { return items_.IsStale(); }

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
    void Flush() { items_.Flush(); }

    // A click on an item with the modifier keys of the mouse message.
    void Click(hostcore::HostNode* node, bool control, bool shift);

private:
    void OnGetDisplayInfo(TVITEMA& item);
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw);
    HFONT BoldFont();
    std::vector<hostcore::HostNode*> VisibleRange(hostcore::HostNode* from, hostcore::HostNode* to) const;
    static LRESULT CALLBACK TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTreeButtonDown(LPARAM lParam, WPARAM keys);

    HWND tree_ = nullptr;
    // The tree view's own procedure: ours sees its mouse presses first. (A subclass made
    // with SetWindowSubclass costs a window-property lookup on every message under Wine,
    // which made each item inserted forty times dearer.)
    WNDPROC treeProcedure_ = nullptr;
    hostutil::UniqueFont boldFont_;
    // Where a Shift+click's range starts: the node last clicked, forgotten with the items
    // it was clicked among (their generation).
    hostcore::HostNode* anchor_ = nullptr;
    uint64_t anchorGeneration_ = 0;
    SceneExplorerItems items_;
};

}  // namespace scenehost
