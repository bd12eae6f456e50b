// The scene's primitive edits and node lifetime. A primitive changes the scene, puts its
// record (when asked and recording), and then notifies; a node taking part is held for
// the duration so that a record destroyed at once (no hold) cannot free it under us.
#include "scene/Records.h"
#include "undo/UndoImpl.h"

#include <algorithm>

namespace hostcore {

namespace {

// Keeps a node alive across notifications that may discard the records naming it.
class NodeGuard {
public:
    NodeGuard(Scene::Impl& impl, HostNode* node) : impl_(impl), node_(node) { impl_.Hold(node_); }
    // The last release of a node that is out of the scene destroys it, so the node may be gone
    // once the guard's scope ends.
    ~NodeGuard() { impl_.Release(node_); }
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;

private:
    Scene::Impl& impl_;
    HostNode* node_;
};

bool SameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Two absent materials are equal, and an absent one differs from any present one. Keys are
// compared in order, so the same keys in another order count as a change.
bool SameMaterial(const std::optional<MaterialDesc>& a, const std::optional<MaterialDesc>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    if (a->classId != b->classId || a->name != b->name || !SameColour(a->colour, b->colour)) return false;
    if (a->keys.size() != b->keys.size()) return false;
    for (size_t i = 0; i < a->keys.size(); ++i)
        if (a->keys[i].time != b->keys[i].time || !SameColour(a->keys[i].colour, b->keys[i].colour)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- records

NodeRecord::NodeRecord(HostNode* a, HostNode* b, HostNode* c) : held_{a, b, c} {
    // A record may name up to three nodes; unused places are null. The same node given twice is
    // held twice and released twice.
    for (HostNode* n : held_)
        if (n) S().Hold(n);
}

NodeRecord::~NodeRecord() {
    for (HostNode* n : held_)
        if (n) S().Release(n);
}

// ---------------------------------------------------------------- lifetime

Scene::Impl::Impl() {
    // The root has no parent, so it cannot go through AddToScene and is made live by hand. The
    // flag and the live set must agree, here as elsewhere.
    root = NewNode(NodeKind::Root, "Scene Root");
    root->state()->live = true;
    live.Insert(root);
}

// The node is not yet live and nobody holds it: it becomes part of the scene through AddToScene,
// which takes only nodes that are not live.
HostNode* Scene::Impl::NewNode(NodeKind kind, const std::string& name) {
    auto* node = new HostNode(kind, name);
    // A fixed palette keeps default colours the same from run to run.
    static const COLORREF palette[] = {RGB(0xE5, 0x56, 0x56), RGB(0x56, 0xA5, 0xE5), RGB(0x8A, 0xD6, 0x5C),
                                       RGB(0xE5, 0xC1, 0x56), RGB(0xB0, 0x6A, 0xD6), RGB(0x5C, 0xD6, 0xC6)};
    // The six colours are taken in turn, and the seventh node gets the first again.
    node->state()->wireColour = palette[createdCount++ % (sizeof(palette) / sizeof(palette[0]))];
    return node;
}

void Scene::Impl::Release(HostNode* node) {
    HostNode::State* s = node->state();
    // A node is destroyed only when it is both unheld and out of the scene. A live one survives
    // with no holds, and a deleted one lives on while an undo record could bring it back.
    if (--s->recordHolds == 0 && !s->live) Destroy(node);
}

void Scene::Impl::Destroy(HostNode* node) {
    // Named sets keep plain pointers, and a node out of the scene may still be in them, so it is
    // taken out before the memory goes.
    for (auto& set : namedSets) {
        auto& nodes = set.second;
        nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    }
    delete node;
}

std::vector<HostNode*> Scene::Impl::PreOrder() const {
    std::vector<HostNode*> order;
    order.reserve(live.Size());
    std::vector<HostNode*> stack{root};
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        const ChildList& kids = n->state()->children;
        // Pushed last to first, so that the first child is popped next and its whole subtree comes
        // before its sibling.
        for (int i = kids.Count() - 1; i >= 0; --i) stack.push_back(kids.At(i));
    }
    return order;
}

void Scene::Impl::DestroyAllNodes() {
    // Leaves first, from a flat list: no recursion however deep the tree.
    std::vector<HostNode*> order = PreOrder();
    // Reversed pre-order puts every child before its parent. Leaving runs for all of them before
    // the first delete, while the whole tree can still be followed.
    for (auto it = order.rbegin(); it != order.rend(); ++it) Leaving(*it);
    firstSelected = lastSelected = nullptr;
    selectedCount = 0;
    namedSets.clear();
    live.Clear();
    materials.clear();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->state()->live = false;
        (*it)->state()->recordHolds = 0;
        // Records may still count holds on these nodes; the counts were cleared and the nodes go
        // regardless.
        delete *it;
    }
    root = nullptr;
}

void Scene::Impl::DeleteAllButRoot() {
    // Every node but the root goes as a deletion would, leaves first and without undo:
    // dependents hear REFMSG_TARGET_DELETED and the parent's dependents REFMSG_NODE_LINK
    // while the node still exists. The root object stays, so whoever follows it (a
    // plug-in's diagram) goes on following the new scene.
    std::vector<HostNode*> order = PreOrder();
    // The root comes first in pre-order and so last here, which ends the loop.
    for (auto it = order.rbegin(); it != order.rend() && *it != root; ++it) {
        HostNode* node = *it;
        HostNode::State* s = node->state();
        // Unlinks the node from the selection chain and tells its dependents while it is still
        // live and in its place.
        SetSelected(node, false);
        s->target = s->targetedBy = s->nextLooker = nullptr;
        // Read before DetachRaw clears it, since the parent's dependents are told further down.
        HostNode* parent = s->parent;
        Leaving(node);
        DetachRaw(node);
        s->live = false;
        s->recordHolds = 0;
        live.Erase(node);
        Notify(node, REFMSG_TARGET_DELETED);
        Notify(parent, REFMSG_NODE_LINK);
        // Deleted directly and not through Destroy; the named sets are emptied as a whole after
        // the loop.
        delete node;
    }
    // The root stays, but the nodes its links named are gone.
    root->state()->target = root->state()->targetedBy = root->state()->nextLooker = nullptr;
    firstSelected = lastSelected = nullptr;
    selectedCount = 0;
    namedSets.clear();
    materials.clear();
}

// Nodes with equal descriptions share one HostMaterial, which the materials table owns. Callers
// keep a plain pointer that is good until the table is cleared.
HostMaterial* Scene::Impl::InternMaterial(const MaterialDesc& desc) {
    // The key holds every bit of the description, the colour's exactly.
    std::string key(reinterpret_cast<const char*>(&desc.colour), sizeof desc.colour);
    const unsigned long parts[2] = {desc.classId.PartA(), desc.classId.PartB()};
    key.append(reinterpret_cast<const char*>(parts), sizeof parts);
    for (const ColourKey& k : desc.keys) {
        key.append(reinterpret_cast<const char*>(&k.time), sizeof k.time);
        key.append(reinterpret_cast<const char*>(&k.colour), sizeof k.colour);
    }
    key += desc.name;
    // Indexing adds an empty entry when the key is new, and the reference lets it be filled
    // without a second lookup.
    std::unique_ptr<HostMaterial>& material = materials[key];
    if (!material) {
        material = std::make_unique<HostMaterial>();
        material->desc = desc;
    }
    return material.get();
}

// ---------------------------------------------------------------- recording and reporting

bool Scene::Impl::Recording() const { return recording; }

// Takes ownership in either case. When nothing is being recorded the record is deleted at once and
// its holds are released, which may be the last ones on a node.
void Scene::Impl::Record(RestoreObj* record) {
    if (recording)
        theHold.Put(record);
    else
        delete record;
}

void Scene::Impl::Changed() {
    changed = true;
    // Counts the changes that no undo record can stand for.
    if (!recording) ++unrecordedChanges;
    // Inside an edit or a replay only the flag is set, so many changes end in one call of the
    // listener.
    if (editDepth == 0 && !UndoManager::Get().impl()->replaying) FireChanged();
}

void Scene::Impl::EndEdit() {
    // Edits nest; only the end of the outermost one reports.
    if (--editDepth == 0) FireListeners();
}

void Scene::Impl::FireChanged() {
    // Cleared before the call, so that a change made by the listener itself is marked anew and not
    // lost.
    changed = false;
    if (changeListener) changeListener();
}

void Scene::Impl::SelectionChanged() {
    selectionChanged = true;
    if (editDepth == 0 && !UndoManager::Get().impl()->replaying) FireListeners();
}

// The scene's change is reported before the selection's, so a selection listener runs after the
// change listener has heard of the nodes involved.
void Scene::Impl::FireListeners() {
    if (changed) FireChanged();
    if (!selectionChanged) return;
    selectionChanged = false;
    if (selectionListener) selectionListener();
}

void Scene::Impl::Notify(HostNode* node, RefMessage message, PartID part) {
    // Accepts null, so callers can pass a parent or target that may not be there.
    if (node) node->NotifyDependents(ForeverInterval(), part, message);
}

bool Scene::Impl::IsAncestorOrSelf(const HostNode* ancestor, const HostNode* node) {
    for (const HostNode* n = node; n; n = const_cast<HostNode*>(n)->state()->parent)
        if (n == ancestor) return true;
    return false;
}

HostNode* Scene::Impl::NearestHead(HostNode* node) {
    // Starts above the node, so a head gets the head of the group around it, or null when there is
    // none.
    for (HostNode* n = node ? node->state()->parent : nullptr; n; n = n->state()->parent)
        if (n->state()->groupHead) return n;
    return nullptr;
}

// ---------------------------------------------------------------- structure

void Scene::Impl::AttachRaw(HostNode* child, HostNode* parent, int index) {
    // Makes no checks and sends no notice. The child must have been detached first, or its old
    // parent would still list it.
    child->state()->parent = parent;
    parent->state()->children.Insert(index < 0 ? parent->state()->children.Count() : index, child);
}

// Returns the place the child had, for undo, or -1 when it had no parent. The index must be read
// before Remove, after which it can no longer be found.
int Scene::Impl::DetachRaw(HostNode* child) {
    HostNode* parent = child->state()->parent;
    if (!parent) return -1;
    int index = parent->state()->children.IndexOf(child);
    parent->state()->children.Remove(child);
    child->state()->parent = nullptr;
    return index;
}

// ---------------------------------------------------------------- primitives

void Scene::Impl::AddToScene(HostNode* node, HostNode* parent, int index, bool record, bool select) {
    // Refuses a node that is already live, which would otherwise be listed under two parents, and
    // a parent outside the scene.
    if (!node || node->state()->live || !IsLive(parent)) return;
    Step();
    NodeGuard guard(*this, node);
    node->state()->live = true;
    live.Insert(node);
    AttachRaw(node, parent, index);
    Joined(parent, node);
    // Records the index the node really got, as the one asked for may be -1 for the end or have
    // been clamped.
    if (record && Recording())
        Record(new PresenceRecord(true, node, parent, parent->state()->children.IndexOf(node), false));
    Changed();
    // Selected only once it is live, attached and recorded, so those told of the selection find it
    // in its place.
    if (select) SetSelected(node, true);
    Notify(parent, REFMSG_NODE_LINK);
}

bool Scene::Impl::RemoveFromScene(HostNode* node, bool record) {
    if (!IsEditable(node)) return false;
    Step();
    NodeGuard guard(*this, node);
    // A removal replayed out of order still leaves no child behind.
    while (HostNode* child = node->state()->children.At(0)) MoveNode(child, root, -1, false);
    // Read first, because deselecting clears it. The record and the caller both get it.
    const bool wasSelected = node->state()->selected;
    SetSelected(node, false);
    HostNode* parent = node->state()->parent;
    Leaving(node);
    int index = DetachRaw(node);
    // From here on the guard's release destroys the node unless a record or someone else holds it.
    node->state()->live = false;
    live.Erase(node);
    if (record && Recording()) Record(new PresenceRecord(false, node, parent, index, wasSelected));
    Changed();
    Notify(node, REFMSG_TARGET_DELETED);
    Notify(parent, REFMSG_NODE_LINK);
    return wasSelected;
}

void Scene::Impl::MoveNode(HostNode* node, HostNode* parent, int index, bool record) {
    // A refusal is silent, so callers that loop over children must look at the parent afterwards.
    // Moving a node below itself or its own descendant would cut a ring off from the tree.
    if (!IsEditable(node) || !IsLive(parent) || IsAncestorOrSelf(node, parent)) return;
    if (parent->state()->deleting) return;
    HostNode* from = node->state()->parent;
    // A move within the same parent is not done at all, so the index given is ignored then.
    if (from == parent) return;
    Step();
    NodeGuard guard(*this, node);
    // The old index is taken at detaching and the new one after attaching, so that undo and redo
    // can each restore the exact place.
    int fromIndex = DetachRaw(node);
    AttachRaw(node, parent, index);
    Joined(parent, node);
    if (record && Recording())
        Record(new MoveRecord(node, from, fromIndex, parent, parent->state()->children.IndexOf(node)));
    Changed();
    Notify(from, REFMSG_NODE_LINK);
    Notify(parent, REFMSG_NODE_LINK);
}

void Scene::Impl::SetName(HostNode* node, const std::string& name, bool record) {
    if (!IsLive(node) || node->state()->name == name) return;
    Step();
    std::string before = node->state()->name;
    node->state()->name = name;
    if (record && Recording()) Record(new NameRecord(node, before, name));
    Changed();
    Notify(node, REFMSG_NODE_NAMECHANGE);
}

// Makes no undo record. The chain through prevSelected and nextSelected keeps the order of
// selecting, and a node joins at the end or leaves from anywhere without a search.
void Scene::Impl::SetSelected(HostNode* node, bool on) {
    HostNode::State* s = node->state();
    if (s->selected == on) return;
    s->selected = on;
    if (on) {
        // With an empty selection the node becomes both first and last; otherwise the old last one
        // is linked to it.
        s->prevSelected = lastSelected;
        s->nextSelected = nullptr;
        (lastSelected ? lastSelected->state()->nextSelected : firstSelected) = node;
        lastSelected = node;
        ++selectedCount;
    } else {
        (s->prevSelected ? s->prevSelected->state()->nextSelected : firstSelected) = s->nextSelected;
        (s->nextSelected ? s->nextSelected->state()->prevSelected : lastSelected) = s->prevSelected;
        s->prevSelected = s->nextSelected = nullptr;
        --selectedCount;
    }
    SelectionChanged();
    Notify(node, REFMSG_TARGET_SELECTIONCHANGE, PART_SELECT);
}

// Returns the place the node had among its target's lookers, for undo, or -1 without a target. The
// node's own target field is left for the caller to change.
int Scene::Impl::LeaveLookers(HostNode* node) {
    HostNode* target = node->state()->target;
    if (!target) return -1;
    int index = 0;
    // Walks the links and not the nodes, so taking out the first looker, held in targetedBy, needs
    // no case of its own.
    for (HostNode** link = &target->state()->targetedBy; *link; link = &(*link)->state()->nextLooker, ++index) {
        if (*link != node) continue;
        *link = node->state()->nextLooker;
        node->state()->nextLooker = nullptr;
        return index;
    }
    return -1;
}

void Scene::Impl::JoinLookers(HostNode* node, HostNode* target, int index) {
    HostNode** link = &target->state()->targetedBy;
    // A negative index, or one past the end, appends. With lookers A and B, index 1 puts the node
    // between them.
    for (int i = 0; *link && (index < 0 || i < index); ++i) link = &(*link)->state()->nextLooker;
    node->state()->nextLooker = *link;
    *link = node;
}

void Scene::Impl::SetTargetLink(HostNode* node, HostNode* target, bool record, int index) {
    if (!IsLive(node) || (target && !IsLive(target))) return;
    HostNode* before = node->state()->target;
    if (before == target) return;
    Step();
    // targetedBy names only the first looker. It is noted on both sides before the change, so that
    // lookers gaining or losing that place can be told at the end.
    HostNode* beforeNamed = before ? before->state()->targetedBy : nullptr;
    HostNode* targetNamed = target ? target->state()->targetedBy : nullptr;
    // Must come before the target is overwritten, since the old list is reached through it.
    const int beforeIndex = LeaveLookers(node);
    node->state()->target = target;
    if (target) JoinLookers(node, target, index);
    if (record && Recording())
        Record(new TargetRecord(node, before, beforeIndex, target, target ? LookerIndex(node) : -1));
    Changed();
    Notify(node, REFMSG_CHANGE, PART_TOPO);
    if (before && IsLive(before)) Notify(before, REFMSG_CHANGE, PART_TOPO);
    if (target) Notify(target, REFMSG_CHANGE, PART_TOPO);
    // A looker that the target names back now, or no longer, draws its line or drops it.
    for (HostNode* other : {beforeNamed, before ? before->state()->targetedBy : nullptr, targetNamed})
        if (other && other != node && IsLive(other)) Notify(other, REFMSG_CHANGE, PART_TOPO);
}

int Scene::Impl::LookerIndex(HostNode* node) {
    HostNode* target = node->state()->target;
    int index = 0;
    for (HostNode* n = target ? target->state()->targetedBy : nullptr; n; n = n->state()->nextLooker, ++index)
        if (n == node) return index;
    return -1;
}

void Scene::Impl::SetFlag(HostNode* node, Flag flag, bool on, bool record) {
    if (!IsLive(node)) return;
    HostNode::State* s = node->state();
    bool* field = nullptr;
    switch (flag) {
        case Flag::Hidden: field = &s->hidden; break;
        case Flag::Frozen: field = &s->frozen; break;
        case Flag::GroupHead: field = &s->groupHead; break;
        case Flag::GroupMember: field = &s->groupMember; break;
        case Flag::GroupOpen: field = &s->groupOpen; break;
    }
    // Setting a flag to the value it has makes no record and no notice. A record therefore stands
    // for a real flip and needs only the new value.
    if (*field == on) return;
    Step();
    *field = on;
    if (record && Recording()) Record(new FlagRecord(node, flag, on));
    Changed();
    // A hidden or frozen node cannot stay selected; its selection goes first, with its
    // own notice, and is not given back by undo.
    if (on && (flag == Flag::Hidden || flag == Flag::Frozen)) SetSelected(node, false);
    Notify(node, REFMSG_CHANGE, PART_DISPLAY);
}

void Scene::Impl::SetWireColour(HostNode* node, COLORREF colour, bool record) {
    if (!IsLive(node) || node->state()->wireColour == colour) return;
    Step();
    COLORREF before = node->state()->wireColour;
    // The old colour was copied just above, for the record.
    node->state()->wireColour = colour;
    if (record && Recording()) Record(new ColourRecord(node, before, colour));
    Changed();
    Notify(node, REFMSG_CHANGE, PART_DISPLAY);
}

void Scene::Impl::SetMaterialDesc(HostNode* node, const std::optional<MaterialDesc>& material, bool record) {
    if (!IsLive(node)) return;
    HostNode::State* s = node->state();
    std::optional<MaterialDesc> before;
    // Copies the description, so the record keeps its own and not a pointer into the materials
    // table.
    if (s->material) before = s->material->desc;
    if (SameMaterial(before, material)) return;
    Step();
    // No description means no material; the node then points at nothing.
    s->material = material ? InternMaterial(*material) : nullptr;
    if (record && Recording()) Record(new MaterialRecord(node, std::move(before), material));
    Changed();
    Notify(node, REFMSG_CHANGE, PART_MTL);
}

// ---------------------------------------------------------------- composites

void Scene::Impl::DeleteWithChildrenToRoot(HostNode* node) {
    // The steps below send notices and may drop records, and s is used throughout, so the node
    // must last until the end.
    NodeGuard guard(*this, node);
    HostNode::State* s = node->state();
    // Done while the members are still below the head, since they are found as its children.
    if (s->groupHead) ClearMembership(node);
    {
        // Taking no new children while its own go, even when a step fails on the way.
        struct Deleting {
            // The destructor clears the flag at the end of this block, also when an exception
            // passes through. The later steps and a node restored by undo thus find it cleared.
            bool& flag;
            ~Deleting() { flag = false; }
        } deleting{s->deleting};
        s->deleting = true;
        // Each move takes the first child away, so the next becomes the first. Appended to the
        // root one by one, they keep their order.
        while (HostNode* child = s->children.At(0)) {
            MoveNode(child, root, -1, true);
            if (child->state()->parent == node) break;  // refused: never loop
            if (child->state()->groupMember) ClearMemberFlags(child);  // out of its group now
        }
    }
    // Links are undone as recorded steps of their own before the removal, so that no live node
    // still targets the deleted one and undo can restore each link after the node is back.
    if (s->target) SetTargetLink(node, nullptr, true);
    while (HostNode* looker = s->targetedBy) {
        SetTargetLink(looker, nullptr, true);
        if (s->targetedBy == looker) break;  // refused: never loop
    }
    // Comes last: RemoveFromScene would move remaining children without a record, and undo could
    // not put them back.
    RemoveFromScene(node, true);
}

}  // namespace hostcore
