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
    // positions owed (base/Activity.h) before it reads and writes the box and moves the
    // client's geometry revision after, or leaves both to the client's open BoxEdit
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

    // The scene synchronisation's marks, written by sync/ alone and kept here so that
    // following the scene costs no lookup per notification.
    struct SyncMarks {
        // While childrenMirrored: the handle of the one child that has gone bad since the
        // check (0 for none), so that a link change is resolved without scanning every child.
        unsigned int pendingDrop = 0;
        // Undo records naming this window.
        unsigned short recordHolds = 0;
        // This window's children table holds exactly the windows of its node's children,
        // each linked to it, as far as the notifications seen since the last check tell.
        bool childrenMirrored = false;
        // The window waits in the view's queue of deleted windows.
        bool deletionQueued = false;
    };

    // Reference 0, as held through the host's reference mechanism: the window's node while
    // held (it is only ever made to that node), null once the host drops it; set by
    // SetReference, and restored from node when an undone deletion brings the node back.
    SceneNode* NodeRef() const { return nodeReferenced_ ? node : nullptr; }
    void SetNodeRef(SceneNode* target) { nodeReferenced_ = target != nullptr; }

    // Fields, largest first, so that a million windows carry no padding (the size is
    // checked below); the flags are bits of one byte. What passes over every box read
    // (the box, the label's name, its fit, category and target) is kept by the slot of
    // the handle, beside the other windows' (model/WindowSlots.h).
    NodeWindow* parent = nullptr;
    ChildTable children;
    QuilloClient* client = nullptr;
    SceneNode* node = nullptr;
    // Slot of this window in its view's handle table (the value its chunk carries).
    unsigned int handle = 0;
    // Where the window stands in its client's allNodes and selection, -1 when not listed
    // (kept by those lists).
    int allNodesPosition = -1;
    int selectionPosition = -1;
    // Its slot in the last children table that listed it (kept by ChildTable).
    int childIndexHint = -1;
    SyncMarks syncMarks;
    // How many children tables list this window: one while linked; two for a moment when a
    // new parent adopts it before the old one has let go (kept by ChildTable).
    short childListings = 0;
    bool collapsed : 1;
    bool removed : 1;
    bool orphan : 1;
    bool selected : 1;
    // The host has freed the scene node: node is null from then on.
    bool nodeGone : 1;
    // The node's kept fold says collapsed, and the box has had no child to fold over yet
    // (model/KeptFolds.h).
    bool foldOwed : 1;

private:
    template <class Edit>
    void WriteBox(Edit edit);

    bool nodeReferenced_ : 1;
    // In the window's slot of its client's slots, beside the other boxes; a window without
    // a slot (no client, or a full handle table) keeps one of its own.
    quillo::Box* box_ = nullptr;
};

// Every byte of a node window is a megabyte of a million-node diagram.
static_assert(sizeof(NodeWindow) <= 112, "a node window grew");

// Whether a notification may move, re-link, rename or re-class a box: selection changes
// and display changes (hidden, frozen, colours) leave every box where it is and every label
// as it reads.
bool MayChangeGeometry(PartID part, RefMessage message);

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
