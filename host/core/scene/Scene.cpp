// The scene's public edits and queries. Each edit validates its nodes (a bad call does
// nothing), opens its own undo entry unless a hold is active, and is made of primitives.
#include "scene/SceneImpl.h"
#include "undo/UndoImpl.h"

#include <algorithm>

namespace hostcore {

// Each public edit follows one path: check the nodes, open an EditScope, then call primitives that
// change the scene and record themselves. The scope raises the edit depth and begins a hold only
// if recording is on and none is active, so an edit made inside another's hold joins that undo
// entry. All edits share the single Scene::Impl; selection, named sets, hide flags and time change
// it without a scope of this kind.
EditScope::EditScope(Scene::Impl& impl, const char* label) : impl_(impl), label_(label) {
    impl_.BeginEdit();
    if (impl_.recording && !theHold.Holding()) {
        theHold.Begin();
        ownHold_ = true;
    }
}

EditScope::~EditScope() {
    // The hold is accepted before EndEdit, so the undo entry is complete by the time the outermost
    // edit reports to the listeners.
    if (ownHold_) theHold.Accept(label_);
    impl_.EndEdit();
}

Scene& Scene::Get() {
    // Never destroyed at exit (plug-ins may be gone by then); Reset and Shutdown clear it.
    static Scene* scene = new Scene;
    return *scene;
}

Scene::Scene() : impl_(std::make_unique<Impl>()) {
    // Records replay primitives without an EditScope, so the undo manager calls back here to let
    // the listeners hear of a replay. Capturing this relies on the scene outliving the undo
    // manager's use of the callback.
    UndoManager::Get().impl()->afterReplay = [this] { impl_->FireListeners(); };
}

// Defined here because unique_ptr needs the complete Impl to delete it, and Impl is only defined
// in SceneImpl.h.
Scene::~Scene() = default;

Scene::Impl* Scene::impl() { return impl_.get(); }

HostNode* Scene::Root() { return impl_->root; }

HostNode* Scene::CreateNode(NodeKind kind, const std::string& name, HostNode* parent) {
    return CreateNode(kind, name, parent, nullptr);
}

HostNode* Scene::CreateNode(NodeKind kind, const std::string& name, HostNode* parent,
                            const std::function<void(HostNode&)>& prepare) {
    if (kind == NodeKind::Root) return nullptr;
    if (!parent) parent = impl_->root;
    // The live test must come first: state() may only be read once the pointer is known to name a
    // live node.
    if (!impl_->IsLive(parent) || parent->state()->deleting) return nullptr;
    EditScope edit(*impl_, "Create");
    HostNode* node = impl_->NewNode(kind, name);
    // The callback runs before the node joins the scene, so whatever it sets up is already in
    // place when AddToScene announces the node.
    if (prepare) prepare(*node);
    impl_->AddToScene(node, parent, -1, true);
    return node;
}

void Scene::DeleteNode(HostNode* node) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, "Delete");
    impl_->DeleteWithChildrenToRoot(node);
}

// Refuses a parent that is the child itself or lies beneath it, since that would close a loop in
// the tree. A child already under the parent counts as success, but keeps its place and adds no
// undo entry.
bool Scene::Link(HostNode* child, HostNode* parent) {
    Impl& s = *impl_;
    if (!s.IsEditable(child) || !s.IsLive(parent) || Impl::IsAncestorOrSelf(child, parent)) return false;
    if (parent->state()->deleting) return false;
    if (child->state()->parent == parent) return true;
    EditScope edit(s, "Link");
    s.MoveNode(child, parent, -1, true);
    return true;
}

// Unlinking moves the node under the root, as every node but the root needs a parent; one already
// there is left alone.
void Scene::Unlink(HostNode* node) {
    Impl& s = *impl_;
    if (!s.IsEditable(node) || node->state()->parent == s.root) return;
    EditScope edit(s, "Unlink");
    s.MoveNode(node, s.root, -1, true);
}

void Scene::Rename(HostNode* node, const std::string& name) {
    // Tests IsLive where most edits test IsEditable, so the root can be renamed too.
    if (!impl_->IsLive(node)) return;
    EditScope edit(*impl_, "Rename");
    impl_->SetName(node, name, true);
}

void Scene::SetHidden(HostNode* node, bool hidden) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, hidden ? "Hide" : "Unhide");
    impl_->SetFlag(node, Impl::Flag::Hidden, hidden, true);
}

void Scene::SetFrozen(HostNode* node, bool frozen) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, frozen ? "Freeze" : "Unfreeze");
    impl_->SetFlag(node, Impl::Flag::Frozen, frozen, true);
}

void Scene::SetWireColor(HostNode* node, COLORREF colour) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, "Object Color");
    impl_->SetWireColour(node, colour, true);
}

void Scene::SetMaterial(HostNode* node, const std::optional<MaterialDesc>& material) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, "Material");
    impl_->SetMaterialDesc(node, material, true);
}

bool Scene::SetMaterialKey(HostNode* node, TimeValue t, Color colour) {
    if (!impl_->IsEditable(node)) return false;
    // Works on a copy, because nodes with equal descriptions share one material. SetMaterialDesc
    // then gives the changed description to this node alone, as one undoable step.
    std::optional<MaterialDesc> material = node->MaterialInfo();
    if (!material) return false;
    std::vector<ColourKey>& keys = material->keys;
    // The keys must be sorted by time; lower_bound finds the first one not earlier than t. With
    // keys at 0, 10 and 20, t = 10 recolours the second key, t = 15 goes in before 20, and t = 30
    // is appended.
    auto at = std::lower_bound(keys.begin(), keys.end(), t, [](const ColourKey& k, TimeValue v) { return k.time < v; });
    if (at != keys.end() && at->time == t)
        at->colour = colour;
    else
        keys.insert(at, ColourKey{t, colour});
    EditScope edit(*impl_, "Material Key");
    impl_->SetMaterialDesc(node, material, true);
    return true;
}

// A null target clears the link. The root and the node itself are refused as targets, and setting
// the present target again makes no undo entry.
void Scene::SetTarget(HostNode* node, HostNode* target) {
    Impl& s = *impl_;
    if (!s.IsEditable(node) || target == node) return;
    if (target && !s.IsEditable(target)) return;
    if (node->state()->target == target) return;
    EditScope edit(s, "Target");
    s.SetTargetLink(node, target, true);
}

void Scene::SetGroupMember(HostNode* node, bool member) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, "Group Member");
    impl_->SetFlag(node, Impl::Flag::GroupMember, member, true);
}

void Scene::SetGroupHead(HostNode* node, bool head) {
    if (!impl_->IsEditable(node)) return;
    EditScope edit(*impl_, head ? "Group Head" : "Not Group Head");
    // Closed first, while the node is still a head: SetGroupOpen refuses non-heads, so an open
    // flag left behind could not be cleared through it. Both flags change under one hold and are
    // undone together.
    if (!head) impl_->SetFlag(node, Impl::Flag::GroupOpen, false, true);
    impl_->SetFlag(node, Impl::Flag::GroupHead, head, true);
}

void Scene::SetGroupOpen(HostNode* head, bool open) {
    if (!impl_->IsEditable(head) || !head->state()->groupHead) return;
    EditScope edit(*impl_, open ? "Open Group" : "Close Group");
    impl_->SetFlag(head, Impl::Flag::GroupOpen, open, true);
}

// ---------------------------------------------------------------- selection

void Scene::Select(const std::vector<HostNode*>& nodes, bool select) {
    // Uses the edit depth without an EditScope: selecting makes no undo entry, yet the whole list
    // is reported once.
    impl_->BeginEdit();
    for (HostNode* n : nodes)
        if (impl_->IsEditable(n)) impl_->SetSelected(n, select);
    impl_->EndEdit();
}

void Scene::ClearSelection() {
    impl_->BeginEdit();
    // In the order the nodes were selected; each is unlinked from the list as it goes.
    while (HostNode* n = impl_->firstSelected) impl_->SetSelected(n, false);
    impl_->EndEdit();
}

// Gives the selection in scene order, while SelectionInOrder follows the list in the order of
// selecting. If B is selected before A but A comes first in the tree, this returns A, B and the
// other B, A.
std::vector<HostNode*> Scene::Selection() {
    std::vector<HostNode*> result;
    if (!impl_->firstSelected) return result;
    for (HostNode* n : PreOrder())
        if (n->state()->selected) result.push_back(n);
    return result;
}

size_t Scene::SelectionCount() const { return impl_->selectedCount; }

std::vector<HostNode*> Scene::SelectionInOrder() const {
    std::vector<HostNode*> result;
    result.reserve(impl_->selectedCount);
    for (HostNode* n = impl_->firstSelected; n; n = n->state()->nextSelected) result.push_back(n);
    return result;
}

// ---------------------------------------------------------------- named sets

void Scene::SetNamedSet(const std::string& name, const std::vector<HostNode*>& nodes) {
    std::vector<HostNode*> kept;
    for (HostNode* n : nodes)
        if (impl_->IsEditable(n) && std::find(kept.begin(), kept.end(), n) == kept.end()) kept.push_back(n);
    for (auto& set : impl_->namedSets)
        if (set.first == name) {
            set.second = std::move(kept);
            return;
        }
    impl_->namedSets.emplace_back(name, std::move(kept));
}

bool Scene::RemoveNamedSet(const std::string& name) {
    auto& sets = impl_->namedSets;
    auto it = std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.first == name; });
    if (it == sets.end()) return false;
    sets.erase(it);
    return true;
}

int Scene::NamedSetCount() const { return static_cast<int>(impl_->namedSets.size()); }

std::string Scene::NamedSetName(int i) const {
    if (i < 0 || i >= NamedSetCount()) return std::string();
    return impl_->namedSets[i].first;
}

std::vector<HostNode*> Scene::NamedSetNodes(int i) const {
    std::vector<HostNode*> result;
    if (i < 0 || i >= NamedSetCount()) return result;
    for (HostNode* n : impl_->namedSets[i].second)
        if (impl_->IsLive(n)) result.push_back(n);
    return result;
}

// ---------------------------------------------------------------- whole scene

void Scene::Reset() {
    // Records first: they may name nodes; then the nodes, leaves first.
    UndoManager::Get().impl()->DiscardAll();
    impl_->DeleteAllButRoot();
    impl_->hideFlags = 0;
    impl_->currentTime = 0;
    impl_->FireChanged();
}

void Scene::SetUndoRecording(bool on) {
    if (impl_->recording == on) return;
    impl_->recording = on;
    // Records hold positions and old values that fit only the state they were made in, so history
    // cannot span edits made without recording. The early return above keeps the history when
    // nothing switches.
    UndoManager::Get().Clear();
}

bool Scene::UndoRecording() const { return impl_->recording; }

uint64_t Scene::UnrecordedChanges() const { return impl_->unrecordedChanges; }

// ---------------------------------------------------------------- queries

HostNode* Scene::FindByName(const std::string& name) {
    HostNode* found = nullptr;
    VisitPreOrder([&](HostNode* n) {
        if (n->state()->name == name) found = n;
        // Returning false stops the walk at the first match, so of several nodes with one name the
        // earliest in pre-order wins.
        return !found;
    });
    return found;
}

std::vector<HostNode*> Scene::PreOrder() { return impl_->PreOrder(); }

// Walks with an explicit stack, so a deep tree cannot exhaust the call stack. A root with children
// A and B, where A has child A1, is visited as root, A, A1, B. The visitor must not destroy nodes
// on the current path or reorder children, since the path keeps raw pointers and child positions.
void Scene::VisitPreOrder(const std::function<bool(HostNode*)>& visit) {
    if (!impl_->root || !visit(impl_->root)) return;
    struct Level {
        HostNode* node;
        int next;  // the child to visit next
    };
    std::vector<Level> path{{impl_->root, 0}};
    while (!path.empty()) {
        Level& level = path.back();
        // The position advances before the descent, so coming back to this level continues with
        // the next sibling; a null child means the level is finished. The level reference must not
        // be used after push_back, which may move the vector's storage.
        HostNode* child = level.node->state()->children.At(level.next++);
        if (!child) {
            path.pop_back();
            continue;
        }
        if (!visit(child)) return;
        path.push_back({child, 0});
    }
}

size_t Scene::NodeCount() const { return impl_->live.Size(); }

bool Scene::Contains(const SceneNode* node) const { return impl_->IsLive(node); }

DWORD Scene::HideFlags() const { return impl_->hideFlags; }

void Scene::SetHideFlags(DWORD flags) {
    const DWORD before = impl_->hideFlags;
    if (before == flags) return;
    impl_->hideFlags = flags;
    // Hide flags have no restore record, so this counter is how the change shows up for callers of
    // UnrecordedChanges.
    ++impl_->unrecordedChanges;
    impl_->BeginEdit();
    impl_->Changed();
    for (HostNode* n : PreOrder()) {
        const DWORD flag = HideFlagOf(n->Kind());
        // Only nodes whose own kind's bit flipped are told, and those with their own hidden flag
        // are skipped. Going from 1 to 3, a kind with bit 2 is notified and one with bit 1 is not.
        if (!n->IsHiddenFlag() && (before & flag) != (flags & flag)) impl_->Notify(n, REFMSG_CHANGE, PART_DISPLAY);
    }
    impl_->EndEdit();
}

TimeValue Scene::CurrentTime() const { return impl_->currentTime; }

// Sets the time alone: no undo record, no change report and no unrecorded change counted.
void Scene::SetCurrentTime(TimeValue t) { impl_->currentTime = t; }

void Scene::SetChangeListener(std::function<void()> listener) { impl_->changeListener = std::move(listener); }

void Scene::SetSelectionListener(std::function<void()> listener) {
    impl_->selectionListener = std::move(listener);
}

// Step counts down before it tests, hence the extra one: for 2 the counter starts at 3, two
// primitives pass and the third throws. It then rests at 0, so the failure happens once; passing 0
// switches it off.
void Scene::FailAfterSteps(uint64_t steps) { impl_->failCountdown = steps ? steps + 1 : 0; }

// Null and repeated watchers are ignored. The scene keeps only the pointer, so a watcher must be
// removed before it is destroyed, and not from inside a callback, because Joined and Leaving are
// looping over this vector.
void Scene::AddWatcher(SceneWatcher* watcher) {
    if (watcher && std::find(impl_->watchers.begin(), impl_->watchers.end(), watcher) == impl_->watchers.end())
        impl_->watchers.push_back(watcher);
}

void Scene::RemoveWatcher(SceneWatcher* watcher) {
    auto& w = impl_->watchers;
    w.erase(std::remove(w.begin(), w.end(), watcher), w.end());
}

}  // namespace hostcore
