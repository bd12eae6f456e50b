// What a host node is made of: its place in the tree, its flags, its material and the
// object it evaluates to. Private to the core.
#pragma once

#include "hostcore/Scene.h"
#include "scene/ChildList.h"

#include <memory>
#include <string>

namespace hostcore {

// The object a node evaluates to: the node's kind decides its super class.
class KindObject : public SceneObject {
public:
    explicit KindObject(NodeKind k) : kind(k) {}
    SClass_ID SuperClassID() override { return SuperClassOf(kind); }
    Class_ID ClassID() override { return Class_ID(0x51A00000u + static_cast<unsigned long>(kind), 0); }
    NodeKind kind;
};

class HostMaterial : public Material {
public:
    Class_ID ClassID() override { return desc.classId; }
    Color GetColor(TimeValue t) override { return desc.ColourAt(t); }
    CStr GetName() override { return CStr(desc.name.c_str()); }
    MaterialDesc desc;
};

struct HostNode::State {
    explicit State(NodeKind k, std::string n) : kind(k), name(std::move(n)) {}
    // From a pool of their own, as the nodes.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    // What a walk over every node reads of each (its kind, name, children and target) comes
    // first, in the state's first 88 bytes: a million nodes visited in an order other than
    // the one they were made in cost a cache line or two each, not four.
    NodeKind kind;
    bool selected = false;
    bool live = false;      // part of the scene (not deleted, not an undone creation)
    bool deleting = false;  // being deleted: takes no new children
    bool hidden = false;
    std::string name;
    ChildList children;
    HostNode* target = nullptr;
    HostNode* parent = nullptr;
    // Where the node stands in its parent's ChildList: its block (null while the list is
    // one table) and its place there.
    ChildList::Block* block = nullptr;
    size_t slot = 0;

    int recordHolds = 0;    // undo records naming this node; it lives while any does

    HostNode* prevSelected = nullptr;  // the selection, in the order it was made
    HostNode* nextSelected = nullptr;

    bool frozen = false;
    COLORREF wireColour = RGB(0x87, 0x87, 0x87);
    HostMaterial* material = nullptr;  // the scene's, shared by every node with the same material
    // The nodes looking at this one, as a list in the order they began: targetedBy is the
    // first, each looker's nextLooker the one after it.
    HostNode* targetedBy = nullptr;
    HostNode* nextLooker = nullptr;
    bool groupHead = false;
    bool groupMember = false;
    bool groupOpen = false;  // of a head
    int postEdits = 0;
};

// Nodes of one kind evaluate to the same object.
SceneObject* ObjectOfKind(NodeKind kind);

}  // namespace hostcore
