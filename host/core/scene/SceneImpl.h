// Inside the scene: the live nodes, the selection, named sets, and the primitive edits
// every public edit is made of. Each primitive changes the scene, puts its own restore
// record when recording, and notifies; the records replay the same primitives, so undo
// and redo notify exactly as forward edits do.
#pragma once

#include "hostcore/Scene.h"
#include "scene/NodeSet.h"
#include "scene/NodeState.h"

#include <functional>
#include <new>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hostcore {

struct Scene::Impl {
    Impl();

    HostNode* root = nullptr;
    NodeSet live;
    HostNode* firstSelected = nullptr;
    HostNode* lastSelected = nullptr;
    size_t selectedCount = 0;
    std::vector<std::pair<std::string, std::vector<HostNode*>>> namedSets;
    DWORD hideFlags = 0;
    TimeValue currentTime = 0;
    unsigned createdCount = 0;
    bool recording = true;

    // Materials by their description: the nodes with the same one share it. They are
    // kept until the scene is cleared.
    HostMaterial* InternMaterial(const MaterialDesc& desc);
    std::unordered_map<std::string, std::unique_ptr<HostMaterial>> materials;

    std::function<void()> changeListener;
    std::function<void()> selectionListener;
    std::vector<SceneWatcher*> watchers;
    void Joined(HostNode* parent, HostNode* child) {
        for (SceneWatcher* w : watchers) w->ChildJoined(parent, child);
    }
    void Leaving(HostNode* node) {
        for (SceneWatcher* w : watchers) w->NodeLeaving(node);
    }
    int editDepth = 0;
    bool changed = false;
    bool selectionChanged = false;
    uint64_t unrecordedChanges = 0;
    uint64_t failCountdown = 0;  // FailAfterSteps
    // Every primitive begins here, before it changes anything.
    void Step() {
        if (failCountdown > 0 && --failCountdown == 0) throw std::bad_alloc();
    }

    bool IsLive(const SceneNode* node) const { return live.Contains(node); }
    bool IsEditable(const HostNode* node) const { return IsLive(node) && node != root; }
    static bool IsAncestorOrSelf(const HostNode* ancestor, const HostNode* node);
    static HostNode* NearestHead(HostNode* node);

    // Node lifetime: a node lives while it is in the scene or any record names it.
    HostNode* NewNode(NodeKind kind, const std::string& name);
    void Hold(HostNode* node) { ++node->state()->recordHolds; }
    void Release(HostNode* node);
    void Destroy(HostNode* node);

    // Recording.
    bool Recording() const;
    void Record(RestoreObj* record);

    // Change reporting to the application, once per outermost edit.
    void Changed();
    void BeginEdit() { ++editDepth; }
    void EndEdit();
    void FireChanged();
    void SelectionChanged();
    // After an outermost edit or a replay: the listeners hear what changed.
    void FireListeners();

    // Structural changes without recording or notification.
    void AttachRaw(HostNode* child, HostNode* parent, int index);
    int DetachRaw(HostNode* child);

    // Primitives: they notify, and record when Recording().
    // A node added with select set is selected before its parent hears of it.
    void AddToScene(HostNode* node, HostNode* parent, int index, bool record, bool select = false);
    // Returns whether the node was selected when it went (it is deselected on the way).
    bool RemoveFromScene(HostNode* node, bool record);
    void MoveNode(HostNode* node, HostNode* parent, int index, bool record);
    void SetName(HostNode* node, const std::string& name, bool record);
    void SetSelected(HostNode* node, bool on);
    // node looks at target from then on, entering its lookers at index (-1: last).
    void SetTargetLink(HostNode* node, HostNode* target, bool record, int index = -1);
    // Takes node out of its target's lookers; its place there, or -1.
    int LeaveLookers(HostNode* node);
    static int LookerIndex(HostNode* node);
    void JoinLookers(HostNode* node, HostNode* target, int index);

    enum class Flag { Hidden, Frozen, GroupHead, GroupMember, GroupOpen };
    void SetFlag(HostNode* node, Flag flag, bool on, bool record);
    void SetWireColour(HostNode* node, COLORREF colour, bool record);
    void SetMaterialDesc(HostNode* node, const std::optional<MaterialDesc>& material, bool record);

    // Composite edits used by the public ones and the groups.
    void DeleteWithChildrenToRoot(HostNode* node);
    void ClearMembership(HostNode* head);  // members of head's group stop being members
    void ClearMemberFlags(HostNode* top);  // top and its descendants, not inside nested groups
    void UngroupOne(HostNode* head);

    void Notify(HostNode* node, RefMessage message, PartID part = PART_ALL);
    // Every live node, the root first, children in order; iterative.
    std::vector<HostNode*> PreOrder() const;
    void DestroyAllNodes();
    void DeleteAllButRoot();
};

// Opens the edit's own hold when none is active (and recording is on) and accepts it
// with the label at the end; marks the application's change report.
class EditScope {
public:
    EditScope(Scene::Impl& impl, const char* label);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    Scene::Impl& impl_;
    const char* label_;
    bool ownHold_ = false;
};

}  // namespace hostcore
