// HostNode: the SceneNode a plug-in sees. Queries read the node's state; edits go through
// the scene so they are undoable and notify like any other edit.
#include "scene/SceneImpl.h"

#include "hostutil/SlabPool.h"

namespace hostcore {

namespace {

// One pool for each type, with slots of exactly that type's size and alignment.
hostutil::SlabPool nodePool(sizeof(HostNode), alignof(HostNode));
hostutil::SlabPool statePool(sizeof(HostNode::State), alignof(HostNode::State));

// Only nodes of this scene are accepted from plug-ins; anything else is a bad call.
HostNode* AsLiveNode(SceneNode* node) {
    // Contains looks the pointer up before it is cast, so a node that is not in the scene comes
    // out as null.
    return Scene::Get().Contains(node) ? static_cast<HostNode*>(node) : nullptr;
}

}  // namespace

// A class derived from HostNode with a larger size would not fit a slot, so any other size goes to
// the global allocator.
void* HostNode::operator new(std::size_t size) {
    return size == sizeof(HostNode) ? nodePool.Allocate() : ::operator new(size);
}

void HostNode::operator delete(void* p) noexcept {
    // Free reports whether the memory was the pool's; what it turns down came from the global
    // operator new and goes back there.
    if (!nodePool.Free(p)) ::operator delete(p);
}

void* HostNode::State::operator new(std::size_t size) {
    return size == sizeof(State) ? statePool.Allocate() : ::operator new(size);
}

void HostNode::State::operator delete(void* p) noexcept {
    if (!statePool.Free(p)) ::operator delete(p);
}

HostNode::HostNode(NodeKind kind, const std::string& name) : state_(std::make_unique<State>(kind, name)) {}

// The base class's destructor would be too late: by then state_ is gone and calls no longer reach
// HostNode's overrides.
HostNode::~HostNode() {
    // While this is still a whole HostNode, so dependents may ask it questions.
    DropDependents();
}

HostNode::State* HostNode::state() { return state_.get(); }

const char* HostNode::GetName() { return state_->name.c_str(); }

SceneNode* HostNode::GetParentNode() { return state_->parent; }

int HostNode::NumberOfChildren() { return state_->children.Count(); }

SceneNode* HostNode::GetChildNode(int i) { return state_->children.At(i); }

int HostNode::IsRootNode() { return state_->kind == NodeKind::Root ? 1 : 0; }

int HostNode::Selected() { return state_->selected ? 1 : 0; }

// Takes no children while this node is out of the scene, for instance after a deletion that undo
// still holds. A child that is not in the scene reaches Link as null. The second argument is not
// used.
int HostNode::AttachChild(SceneNode* child, int) {
    if (!state_->live) return 0;
    return Scene::Get().Link(AsLiveNode(child), this) ? 1 : 0;
}

// Like the other edits here, does nothing on a node that is out of the scene.
void HostNode::Detach(TimeValue, int) {
    if (state_->live) Scene::Get().Unlink(this);
}

void HostNode::Hide(int onOff) {
    if (state_->live) Scene::Get().SetHidden(this, onOff != 0);
}

void HostNode::Freeze(int onOff) {
    if (state_->live) Scene::Get().SetFrozen(this, onOff != 0);
}

// Tests the category against the flags the caller passes, where IsNodeHidden uses the scene's own.
// With HIDE_LIGHTS passed, a light counts as hidden even when its own flag is off.
int HostNode::IsHidden(DWORD hideFlags, int) {
    if (state_->hidden) return 1;
    return (hideFlags & HideFlagOf(state_->kind)) ? 1 : 0;
}

// Hidden from view: by its own flag or because its category is hidden.
int HostNode::IsNodeHidden(int) {
    if (state_->hidden) return 1;
    return (Scene::Get().HideFlags() & HideFlagOf(state_->kind)) ? 1 : 0;
}

int HostNode::IsFrozen() { return state_->frozen ? 1 : 0; }

COLORREF HostNode::GetWireColor() { return state_->wireColour; }

Material* HostNode::GetMaterial() { return state_->material; }

SceneNode* HostNode::GetTarget() { return state_->target; }

SceneNode* HostNode::GetTargetingNode() { return state_->targetedBy; }

int HostNode::IsGroupMember() { return state_->groupMember ? 1 : 0; }

int HostNode::IsGroupHead() { return state_->groupHead ? 1 : 0; }

// The search for a head starts at the parent, so a nested head is judged by the group around it
// and not by its own open flag.
int HostNode::IsOpenGroupMember() {
    if (!state_->groupMember) return 0;
    HostNode* head = Scene::Impl::NearestHead(this);
    return head && head->state()->groupOpen ? 1 : 0;
}

int HostNode::IsOpenGroupHead() { return state_->groupHead && state_->groupOpen ? 1 : 0; }

void HostNode::SetGroupMember(int onOff) {
    if (state_->live) Scene::Get().SetGroupMember(this, onOff != 0);
}

// Only counts the calls; PostEditCount reads the number back.
void HostNode::PostEdit() { ++state_->postEdits; }

// The object depends on the kind alone, so the time is ignored and nodes of one kind give the same
// object.
ObjectState HostNode::EvalWorldState(TimeValue, int) { return ObjectState(ObjectOfKind(state_->kind)); }

void HostNode::GetClassName(CStr& s) { s = "Node"; }

NodeKind HostNode::Kind() const { return state_->kind; }

const std::string& HostNode::Name() const { return state_->name; }

HostNode* HostNode::Parent() const { return state_->parent; }

// For a long list this refers to a table that is rebuilt after a change, so copy it before editing
// the children while walking them.
const std::vector<HostNode*>& HostNode::Children() const { return state_->children.Contiguous(); }

bool HostNode::IsSelected() const { return state_->selected; }

bool HostNode::IsHiddenFlag() const { return state_->hidden; }

bool HostNode::IsFrozenFlag() const { return state_->frozen; }

bool HostNode::GroupHead() const { return state_->groupHead; }

bool HostNode::GroupMember() const { return state_->groupMember; }

// The cast is needed because the two queries are non-const in the plug-in interface; neither
// changes the node.
bool HostNode::OpenGroup() const {
    auto* self = const_cast<HostNode*>(this);
    return self->IsOpenGroupHead() || self->IsOpenGroupMember();
}

// Returns a copy, so the caller's description stays as it was when the node's material changes.
std::optional<MaterialDesc> HostNode::MaterialInfo() const {
    if (!state_->material) return std::nullopt;
    return state_->material->desc;
}

HostNode* HostNode::Target() const { return state_->target; }

HostNode* HostNode::TargetedBy() const { return state_->targetedBy; }

// Follows the chain from the first looker through nextLooker, which gives them in list order.
std::vector<HostNode*> HostNode::Lookers() const {
    std::vector<HostNode*> lookers;
    for (HostNode* n = state_->targetedBy; n; n = n->state()->nextLooker) lookers.push_back(n);
    return lookers;
}

int HostNode::PostEditCount() const { return state_->postEdits; }

}  // namespace hostcore
