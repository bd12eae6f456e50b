// Group operations. A group is a helper head node with its members below it; members of a
// nested group belong to that group's head, so walks over a group's members stop at
// nested heads (the nested head itself is a member of the outer group).
#include "scene/SceneImpl.h"

#include <algorithm>
#include <unordered_set>

namespace hostcore {

namespace {

using Flag = Scene::Impl::Flag;

// The given nodes that can be edited, once each, without those below another one of them.
std::vector<HostNode*> TopmostEditable(Scene::Impl& s, const std::vector<HostNode*>& nodes) {
    std::unordered_set<const HostNode*> given;
    for (HostNode* n : nodes)
        if (s.IsEditable(n)) given.insert(n);
    std::vector<HostNode*> result;
    std::unordered_set<const HostNode*> taken;
    for (HostNode* n : nodes) {
        if (!given.count(n) || taken.count(n)) continue;
        bool below = false;
        for (HostNode* a = n->state()->parent; a && !below; a = a->state()->parent) below = given.count(a) != 0;
        if (below) continue;
        taken.insert(n);
        result.push_back(n);
    }
    return result;
}

// The head a node stands for in open/close: itself when a head, else its group's head.
HostNode* HeadFor(HostNode* node) { return node->state()->groupHead ? node : Scene::Impl::NearestHead(node); }

// The groups the given nodes stand for in ungroup and explode, once each: a head for
// itself, a member for its group (as open and close take them).
std::vector<HostNode*> GroupsOf(Scene::Impl& s, const std::vector<HostNode*>& nodes) {
    std::vector<HostNode*> heads;
    std::unordered_set<const HostNode*> taken;
    for (HostNode* n : nodes) {
        if (!s.IsEditable(n) || (!n->state()->groupHead && !n->state()->groupMember)) continue;
        HostNode* head = HeadFor(n);
        if (head && taken.insert(head).second) heads.push_back(head);
    }
    return heads;
}

std::string DefaultGroupName(Scene& scene) {
    std::unordered_set<std::string> names;
    for (HostNode* n : scene.PreOrder()) names.insert(n->Name());
    for (int i = 1;; ++i) {
        char name[32];
        snprintf(name, sizeof name, "Group%02d", i);
        if (!names.count(name)) return name;
    }
}

}  // namespace

void Scene::Impl::ClearMemberFlags(HostNode* top) {
    std::vector<HostNode*> stack{top};
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        SetFlag(n, Flag::GroupMember, false, true);
        if (n->state()->groupHead) continue;  // its members stay in its group
        const ChildList& kids = n->state()->children;
        for (int i = kids.Count() - 1; i >= 0; --i) stack.push_back(kids.At(i));
    }
}

void Scene::Impl::ClearMembership(HostNode* head) {
    const ChildList& kids = head->state()->children;
    std::vector<HostNode*> members;
    for (int i = 0; i < kids.Count(); ++i) members.push_back(kids.At(i));
    for (HostNode* m : members) ClearMemberFlags(m);
}

void Scene::Impl::UngroupOne(HostNode* head) {
    if (!IsEditable(head) || !head->state()->groupHead) return;
    HostNode* parent = head->state()->parent;
    bool inOuterGroup = head->state()->groupMember;
    SetFlag(head, Flag::GroupOpen, false, true);
    // Inside an outer group the members stay members (of that group now).
    if (!inOuterGroup) ClearMembership(head);
    while (HostNode* child = head->state()->children.At(0)) {
        MoveNode(child, parent, -1, true);
        if (child->state()->parent == head) break;
    }
    SetFlag(head, Flag::GroupHead, false, true);
    DeleteWithChildrenToRoot(head);
}

HostNode* Scene::Group(const std::vector<HostNode*>& nodes, const std::string& name) {
    Impl& s = *impl_;
    std::vector<HostNode*> members = TopmostEditable(s, nodes);
    if (members.empty()) return nullptr;
    HostNode* parent = members.front()->state()->parent;
    for (HostNode* m : members)
        if (m->state()->parent != parent) parent = s.root;
    EditScope edit(s, "Group");
    HostNode* head = s.NewNode(NodeKind::Helper, name.empty() ? DefaultGroupName(*this) : name);
    s.AddToScene(head, parent, -1, true);
    s.SetFlag(head, Impl::Flag::GroupHead, true, true);
    // A group made inside a group is a member of it.
    if (parent->state()->groupHead || parent->state()->groupMember) s.SetFlag(head, Impl::Flag::GroupMember, true, true);
    for (HostNode* m : members) s.MoveNode(m, head, -1, true);
    for (HostNode* m : members) {
        std::vector<HostNode*> stack{m};
        while (!stack.empty()) {
            HostNode* n = stack.back();
            stack.pop_back();
            s.SetFlag(n, Impl::Flag::GroupMember, true, true);
            if (n->state()->groupHead) continue;
            const ChildList& kids = n->state()->children;
            for (int i = kids.Count() - 1; i >= 0; --i) stack.push_back(kids.At(i));
        }
    }
    return head;
}

void Scene::Ungroup(const std::vector<HostNode*>& nodes) {
    std::vector<HostNode*> list = GroupsOf(*impl_, nodes);
    if (list.empty()) return;
    EditScope edit(*impl_, "Ungroup");
    for (HostNode* h : list) impl_->UngroupOne(h);
}

void Scene::Explode(const std::vector<HostNode*>& nodes) {
    std::vector<HostNode*> list = GroupsOf(*impl_, nodes);
    if (list.empty()) return;
    EditScope edit(*impl_, "Explode");
    for (HostNode* h : list) {
        if (!impl_->IsLive(h)) continue;
        // Every group inside, outer ones first.
        std::vector<HostNode*> inner;
        std::vector<HostNode*> stack{h};
        while (!stack.empty()) {
            HostNode* n = stack.back();
            stack.pop_back();
            if (n->state()->groupHead) inner.push_back(n);
            const ChildList& kids = n->state()->children;
            for (int i = kids.Count() - 1; i >= 0; --i) stack.push_back(kids.At(i));
        }
        for (HostNode* g : inner) impl_->UngroupOne(g);
    }
}

void Scene::OpenGroups(const std::vector<HostNode*>& nodes) {
    EditScope edit(*impl_, "Open Group");
    for (HostNode* n : nodes) {
        if (!impl_->IsEditable(n)) continue;
        if (HostNode* head = HeadFor(n)) impl_->SetFlag(head, Impl::Flag::GroupOpen, true, true);
    }
}

void Scene::CloseGroups(const std::vector<HostNode*>& nodes) {
    EditScope edit(*impl_, "Close Group");
    for (HostNode* n : nodes) {
        if (!impl_->IsEditable(n)) continue;
        if (HostNode* head = HeadFor(n)) impl_->SetFlag(head, Impl::Flag::GroupOpen, false, true);
    }
}

}  // namespace hostcore
