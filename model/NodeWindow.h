// NodeWindow: the diagram's box for one scene node. Not an operating-system window; it
// holds the box in client pixels, its place in the diagram tree, its display and
// selection flags, and reference 0 to its scene node through the host's reference
// mechanism, so the host notifies it of every change to the node.
#pragma once

#include "model/Box.h"
#include "model/ChildTable.h"

#include "HostSdk.h"

#include <cstddef>
#include <new>
#include <string_view>

namespace quillo {

class QuilloClient;

// What a box's label is made of: the node's name alone, or the name and the material's
// name; Unmeasured for a label fit that holds nothing.
enum class LabelForm : unsigned char { Unmeasured = 0, Name = 1, NameAndMaterial = 2 };


// How a rubber band's region picks boxes: those wholly inside it, or those it touches.
enum class RegionMode { Window = 0, Crossing = 1 };

class NodeWindow : public ReferenceTarget {
public:
    NodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow, QuilloClient* owner, Interface* hostInterface);
    ~NodeWindow() override;

    // Node windows live in the NodeWindowPool (model/NodeWindowPool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;

    // Host base overrides. Notifications go to the client's scene handler.
    void GetClassName(CStr& s) override;
    int Save(SceneWriter* writer) override;
    int Load(SceneReader* reader) override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    void SetReference(int i, ReferenceTarget* target) override;
    RefResult NotifyRefChanged(Interval changeInterval, ReferenceTarget* target, PartID& part,
                               RefMessage message) override;

    // The box, read freely. It is written only through the setters below: each pays the
    // positions owed before the first box moves (base/Activity.h) and moves the client's
    // geometry revision after it, or leaves both to the client's open BoxEdit
    // (model/BoxEdit.h), which does them once for a whole edit of many boxes.
    const quillo::Box& Box() const { return *box_; }
    // Where the box is kept (its slot in the client's handle table), for the bulk writers
    // of a BoxEdit (model/BoxEdit.h) and the painter's index, which read it there.
    const quillo::Box* BoxAddress() const { return box_; }
    void SetBox(const quillo::Box& box);
    void SetDefaultBox();
    void SetPosition(int x, int y, int w, int h);
    float BoxHeight() const { return box_->Height(); }
    void SetBoxHeight(float h);
    // The box takes its parent's rectangle (nothing without a parent).
    void TakeParentBox();
    bool InRegion(const RECT& region, RegionMode mode) const;

    // The scene root's box (the one box without a parent that is not an orphan): never
    // drawn, hit or selected.
    bool IsRootBox() const { return !parent && node && node->IsRootNode(); }
    // Whether a line joins this box to its parent's: none leads to the root's box.
    bool HasParentLine() const { return parent && !parent->IsRootBox(); }

    // Membership and repaint.
    void InvalidateBox(bool withLinks, bool erase);
    void InvalidateLink(NodeWindow* other);
    int SetSelected(int mark);

    // Category bit of the scene node's evaluated object (0 for the root and other kinds).
    int NodeCategory() const;
    // The same at the host's time t.
    int NodeCategoryAt(TimeValue t) const;

    // The host interface of the window's client (the current time, the hide flags).
    Interface* Host() const;
    // The node's name ("" without a node), from the copy its client keeps (made when the
    // copy is missing): read at once, before another window's name is asked for.
    std::string_view Name() const;

    // Fields. What the painting, zoom and pan read of every box comes first and together
    // (the box, its node and parent, the flags and the label fit), so that a pass over a
    // million windows touches as few cache lines of each as it can; the counters the scene
    // synchronisation keeps come after them.
private:
    template <class Edit>
    void WriteBox(Edit edit);

    bool nodeReferenced_ = false;
    // In the window's slot of its client's handle table, beside the other boxes; a window
    // without a slot (no client, or a full table) keeps one of its own.
    quillo::Box* box_ = nullptr;

public:
    SceneNode* node = nullptr;
    NodeWindow* parent = nullptr;
    bool collapsed = false;
    bool removed = false;
    bool orphan = false;
    // The scene synchronisation's flags: this window's children table holds exactly the
    // windows of its node's children, each linked to it, as far as the notifications seen
    // since the last check tell (then at most one child has gone bad since: pendingDrop, a
    // handle, and a link change can be resolved without scanning every child); the window
    // waits in the view's queue of deleted windows; the host has freed its scene node (node
    // is null from then on).
    bool childrenMirrored = false;
    bool deletionQueued = false;
    bool nodeGone = false;
    bool selected = false;
    // Reference 0, as held through the host's reference mechanism: the window's node while
    // held (it is only ever made to that node), null once the host drops it; set by
    // SetReference, and restored from node when an undone deletion brings the node back.
    SceneNode* NodeRef() const { return nodeReferenced_ ? node : nullptr; }
    void SetNodeRef(SceneNode* target) { nodeReferenced_ = target != nullptr; }
    QuilloClient* client = nullptr;
    // Slot of this window in its view's handle table (the value its chunk carries).
    unsigned int handle = 0;
    // Where the window stands in its client's allNodes and selection, -1 when not listed
    // (kept by those lists).
    int allNodesPosition = -1;
    int selectionPosition = -1;
    // For the scene synchronisation (sync/), kept here so that following the scene costs
    // no lookup per notification: how many children tables list this window (one while
    // linked; two for a moment when a new parent adopts it before the old one has let go),
    // and its slot in the last one (kept by ChildTable); undo records naming it.
    short childListings = 0;
    unsigned short recordHolds = 0;
    int childIndexHint = -1;
    unsigned int pendingDrop = 0;
    ChildTable children;
};

// The scene node the window may still ask: none once the host has freed it.
inline SceneNode* LiveNode(const NodeWindow& w) { return w.nodeGone ? nullptr : w.node; }

// Key of the app-data chunk that leads from a scene node back to its node window.
constexpr Class_ID QUILLO_CLASS_ID(0x767C5283, 0x3DDD3722);
constexpr SClass_ID QUILLO_SUPER_CLASS_ID = 0x1020;
constexpr DWORD NODE_APPDATA_SUB_ID = 0x300;

// The 8-byte chunk: the view's magic and the window's handle in that view.
struct NodeAppData {
    unsigned int magic;
    unsigned int handle;
};
static_assert(sizeof(NodeAppData) == 8, "chunk layout is 8 bytes");

// The current view's magic (module-wide); 0 only before any view exists.
unsigned int CurrentQuilloMagic();

}  // namespace quillo
