// The stand-in host's scene: concrete nodes, materials and the edits the application,
// its scene files and its automation make. Plug-ins never see this header; they use the
// SceneNode and Interface of the SDK. Every edit records its own undo records when a
// hold is active and opens (and accepts) its own hold otherwise, and sends the same
// notifications on undo and redo as a forward edit would.
#pragma once

#include "HostSdk.h"
#include "hostcore/SceneValues.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hostcore {

class HostNode;

// What the application's own panes hear of the scene's structure as it changes (undo,
// redo and clearing included): the cost of a call, not of a reference on every node.
class SceneWatcher {
public:
    // child joined parent's children (a creation, a link change, an undone deletion).
    virtual void ChildJoined(HostNode* parent, HostNode* child) = 0;
    // node is about to leave the scene (deleted, its creation undone, the scene cleared);
    // it may be destroyed afterwards.
    virtual void NodeLeaving(HostNode* node) = 0;

protected:
    ~SceneWatcher() = default;
};

class CORE_API Scene {
public:
    // The one scene of the process (the application's). Tests may Reset it.
    static Scene& Get();

    HostNode* Root();

    // Undoable edits. Names need not be unique; the application keeps them unique.
    HostNode* CreateNode(NodeKind kind, const std::string& name, HostNode* parent = nullptr);
    // As above, with prepare run on the new node before it joins the scene (before anyone
    // hears of it): a loaded node arrives with its app data, as it was saved.
    HostNode* CreateNode(NodeKind kind, const std::string& name, HostNode* parent,
                         const std::function<void(HostNode&)>& prepare);
    // The children move to the root first (one link change each), then the node's
    // dependents get REFMSG_TARGET_DELETED and its parent's REFMSG_NODE_LINK. The node
    // stays allocated (with its app data and dependents) while an undo entry names it.
    void DeleteNode(HostNode* node);
    bool Link(HostNode* child, HostNode* parent);    // refused for cycles, root, null
    void Unlink(HostNode* node);                     // re-attach to the root
    void Rename(HostNode* node, const std::string& name);
    void SetHidden(HostNode* node, bool hidden);
    void SetFrozen(HostNode* node, bool frozen);
    void SetWireColor(HostNode* node, COLORREF colour);
    void SetMaterial(HostNode* node, const std::optional<MaterialDesc>& material);
    // Sets (or adds) the node's material's colour key at time t; false without a material.
    bool SetMaterialKey(HostNode* node, TimeValue t, Color colour);
    // node looks at target (null: at nothing). Several nodes may look at one target; the
    // target names back the one that has looked at it longest (GetTargetingNode).
    void SetTarget(HostNode* node, HostNode* target);
    void SetGroupMember(HostNode* node, bool member);
    // The other two group flags, as a scene file records them: whether node heads a group,
    // and whether the group it heads is open (the group operations set them otherwise).
    void SetGroupHead(HostNode* node, bool head);
    void SetGroupOpen(HostNode* head, bool open);

    // Selection (notifies every node whose state changed).
    void Select(const std::vector<HostNode*>& nodes, bool select);
    void ClearSelection();                           // in the order the nodes were selected
    std::vector<HostNode*> Selection();              // in scene pre-order
    std::vector<HostNode*> SelectionInOrder() const; // in the order it was made; O(selected)
    size_t SelectionCount() const;

    // Named selection sets.
    void SetNamedSet(const std::string& name, const std::vector<HostNode*>& nodes);  // replaces
    bool RemoveNamedSet(const std::string& name);
    int NamedSetCount() const;
    std::string NamedSetName(int i) const;
    std::vector<HostNode*> NamedSetNodes(int i) const;

    // Groups: Group makes a new helper head under the common parent of the nodes (or the
    // root) and moves them under it as closed members. The others take a head for its
    // group and a member for the group it belongs to.
    HostNode* Group(const std::vector<HostNode*>& nodes, const std::string& name);
    void Ungroup(const std::vector<HostNode*>& nodes);
    void Explode(const std::vector<HostNode*>& nodes);
    void OpenGroups(const std::vector<HostNode*>& nodes);
    void CloseGroups(const std::vector<HostNode*>& nodes);

    // Whole-scene operations, not undoable: a new empty scene (clears undo history too).
    // The root node object stays; every other node is deleted, leaves first, with the
    // notifications of a deletion.
    void Reset();
    // Off: edits make no undo records and open no holds (for loading a scene). Switching
    // either way clears the undo history, which would no longer match the scene.
    void SetUndoRecording(bool on);
    bool UndoRecording() const;
    // Changes no undo entry can take back (made while recording was off, the hide flags),
    // counted: a document with more of them than when it was saved is modified whatever
    // the history says.
    uint64_t UnrecordedChanges() const;

    // Queries.
    HostNode* FindByName(const std::string& name);
    std::vector<HostNode*> PreOrder();               // root first, iterative
    // The same order without the list: visit returns false to stop the walk, which then
    // has cost only the nodes visited. The scene must not change during the walk.
    void VisitPreOrder(const std::function<bool(HostNode*)>& visit);
    size_t NodeCount() const;                        // root included
    bool Contains(const SceneNode* node) const;      // live node of this scene
    // The current hide-by-category flags: nodes of a hidden category are hidden from view
    // (IsNodeHidden) besides their own flag. Changing them tells the nodes whose state
    // changed (REFMSG_CHANGE, PART_DISPLAY); not undoable.
    DWORD HideFlags() const;
    void SetHideFlags(DWORD flags);
    // The current time (ticks), at which materials answer their colour; not undoable.
    TimeValue CurrentTime() const;
    void SetCurrentTime(TimeValue t);

    // The scene changed (any edit, undo or redo); the application repaints, marks dirty.
    void SetChangeListener(std::function<void()> listener);
    // The selection changed (once per outermost change, from any caller, undo and redo
    // included); the application updates what shows it. Not a change of the scene.
    void SetSelectionListener(std::function<void()> listener);
    // A test hook standing in for memory running out half-way through an edit: the node
    // step after the next `steps` ones (each primitive change of a node, forward, undo or
    // redo) throws std::bad_alloc before it changes anything; once. 0 disarms it.
    void FailAfterSteps(uint64_t steps);
    // Watchers hear of structure changes as they are made, in the order they were added.
    void AddWatcher(SceneWatcher* watcher);
    void RemoveWatcher(SceneWatcher* watcher);

    struct Impl;
    Impl* impl();

private:
    Scene();
    ~Scene();
    std::unique_ptr<Impl> impl_;
};

class CORE_API HostNode : public SceneNode {
public:
    // SceneNode
    const char* GetName() override;
    SceneNode* GetParentNode() override;
    int NumberOfChildren() override;
    SceneNode* GetChildNode(int i) override;
    int IsRootNode() override;
    int Selected() override;
    int AttachChild(SceneNode* child, int keepPosition) override;
    void Detach(TimeValue t, int keepPosition) override;
    void Hide(int onOff) override;
    void Freeze(int onOff) override;
    int IsHidden(DWORD hideFlags, int forRenderer) override;
    int IsNodeHidden(int forRenderer) override;
    int IsFrozen() override;
    COLORREF GetWireColor() override;
    Material* GetMaterial() override;
    SceneNode* GetTarget() override;
    SceneNode* GetTargetingNode() override;
    int IsGroupMember() override;
    int IsGroupHead() override;
    int IsOpenGroupMember() override;
    int IsOpenGroupHead() override;
    void SetGroupMember(int onOff) override;
    void PostEdit() override;
    ObjectState EvalWorldState(TimeValue t, int evalHidden) override;
    void GetClassName(CStr& s) override;

    // Host-side accessors.
    NodeKind Kind() const;
    const std::string& Name() const;
    HostNode* Parent() const;
    const std::vector<HostNode*>& Children() const;
    bool IsSelected() const;
    bool IsHiddenFlag() const;
    bool IsFrozenFlag() const;
    bool GroupHead() const;
    bool GroupMember() const;
    bool OpenGroup() const;  // head or member of an open group
    std::optional<MaterialDesc> MaterialInfo() const;
    HostNode* Target() const;
    HostNode* TargetedBy() const;           // the looker the node names back, or null
    std::vector<HostNode*> Lookers() const;  // every node looking at it, longest first
    int PostEditCount() const;

    struct State;
    State* state();

    RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) override { return REF_SUCCEED; }
    ~HostNode() override;
    // Nodes come from a pool of their own: a million of them need no heap call each.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

private:
    friend class Scene;
    friend struct Scene::Impl;
    explicit HostNode(NodeKind kind, const std::string& name);
    std::unique_ptr<State> state_;
};

}  // namespace hostcore
