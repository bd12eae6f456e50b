// The scene explorer's rows: the scene's nodes in pre-order, below the open branches only,
// each with its depth. The rows are worked out afresh from the scene when they are next
// needed after a change of its structure (a look at the rows shown, not at the whole
// scene), so an edit of any size costs the explorer one walk of its rows, not work per
// node. Which branches are open is all the explorer keeps of its own; it hears of the
// scene's structure as a SceneWatcher, so that a node leaving the scene leaves it too and
// a branch that gets its first child opens to show it.
#pragma once

#include "hostcore/Scene.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace scenehost {

class SceneExplorerRows : public hostcore::SceneWatcher {
public:
    struct Row {
        hostcore::HostNode* node;
        int depth;  // 0 for the top level
    };

    SceneExplorerRows() = default;
    SceneExplorerRows(const SceneExplorerRows&) = delete;
    SceneExplorerRows& operator=(const SceneExplorerRows&) = delete;
    ~SceneExplorerRows();

    // Watches the scene, every branch folded but the top levels that fit in a budget of
    // rows (a small scene shows whole, a huge or deep one only its top).
    void Attach();
    // Stops watching; no rows.
    void Detach();
    bool IsAttached() const { return attached_; }
    // How often the rows have been made afresh (Attach): what the pane remembers of a row is
    // void once it changes.
    uint64_t Generation() const { return generation_; }

    bool IsOpen(hostcore::HostNode* node) const;
    // Opens or folds a branch (a node without children is never open).
    void SetOpen(hostcore::HostNode* node, bool open);
    size_t OpenCount() const;

    // The rows as the scene is now.
    const std::vector<Row>& Rows();
    // The node's row, or -1 when it has none (inside a folded branch, or not in the scene).
    int RowOf(hostcore::HostNode* node);
    // The longest depth among the rows.
    int DeepestRow();
    // The structure changed behind the watcher's back (not needed for the scene's own edits).
    void Invalidate() { stale_ = true; }

    // SceneWatcher
    void ChildJoined(hostcore::HostNode* parent, hostcore::HostNode* child) override;
    void NodeLeaving(hostcore::HostNode* node) override;

private:
    void Build();
    void OpenTopLevels();

    bool attached_ = false;
    uint64_t generation_ = 0;
    // Branches the explorer has filled in, open or folded: a branch filled in opens for a
    // newcomer, as does a shallow node that gets its first child.
    std::unordered_map<hostcore::HostNode*, bool> branches_;
    std::vector<Row> rows_;
    int deepest_ = 0;
    bool stale_ = true;
};

}  // namespace scenehost
