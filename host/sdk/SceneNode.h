// What a plug-in can ask of a scene node, its evaluated object and its material.
// The host implements these in the core library.
#pragma once

#include "CStr.h"
#include "HostTypes.h"
#include "References.h"

// The object a node evaluates to.
class SceneObject {
public:
    virtual ~SceneObject() = default;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
};

// The result of evaluating a node: a value the caller may copy and destroy.
class ObjectState {
public:
    ObjectState() = default;
    explicit ObjectState(SceneObject* o) : obj(o) {}
    SceneObject* obj = nullptr;  // not owned
};

class Material {
public:
    virtual ~Material() = default;
    virtual Class_ID ClassID() = 0;
    // Colour at time t, components 0..1.
    virtual Color GetColor(TimeValue t) = 0;
    virtual CStr GetName() = 0;
};

class SceneNode : public ReferenceTarget {
public:
    virtual const char* GetName() = 0;
    virtual SceneNode* GetParentNode() = 0;
    virtual int NumberOfChildren() = 0;
    virtual SceneNode* GetChildNode(int i) = 0;  // null when i is out of range
    virtual int IsRootNode() = 0;
    virtual int Selected() = 0;

    // Attaches child below this node (appended last); refused (returns 0) for null, the
    // root, this node or one of its ancestors.
    virtual int AttachChild(SceneNode* child, int keepPosition) = 0;
    // Detaches this node from its parent: it is re-attached to the root.
    virtual void Detach(TimeValue t, int keepPosition) = 0;

    virtual void Hide(int onOff) = 0;
    virtual void Freeze(int onOff) = 0;
    // Hidden by its own flag, or (with flags) by the host's hide-by-category flags.
    virtual int IsHidden(DWORD hideFlags, int forRenderer) = 0;
    virtual int IsNodeHidden(int forRenderer) = 0;
    virtual int IsFrozen() = 0;
    virtual COLORREF GetWireColor() = 0;
    virtual Material* GetMaterial() = 0;  // null when none

    // The node this node looks at, and the node looking at this one (null when none).
    virtual SceneNode* GetTarget() = 0;
    virtual SceneNode* GetTargetingNode() = 0;

    virtual int IsGroupMember() = 0;
    virtual int IsGroupHead() = 0;
    virtual int IsOpenGroupMember() = 0;
    virtual int IsOpenGroupHead() = 0;
    virtual void SetGroupMember(int onOff) = 0;

    // Tells the host that an edit of this node is finished.
    virtual void PostEdit() = 0;
    virtual ObjectState EvalWorldState(TimeValue t, int evalHidden) = 0;
};
