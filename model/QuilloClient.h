// QuilloClient: the diagram's view state. It owns the client window, its tooltip and every
// node window in allNodes; it holds the selection, the current tool and every option.
//
// The options, switches and tool codes are plain data that the commands, the options sheet
// and the mouse tools read and set. The tables, the windows and the node windows' handles
// change only through the members below, which keep their invariants: a window is listed
// at most once in each table, selection lists only windows of allNodes, and the first entry
// of allNodes is the root's window.
#pragma once

#include "base/Handles.h"
#include "base/MessageTarget.h"
#include "model/BoxEdit.h"
#include "model/DiagramHooks.h"
#include "model/KnownExtents.h"
#include "model/NodeHandleTable.h"
#include "model/NodeList.h"
#include "model/NodeWindow.h"
#include "model/WindowSlots.h"
#include "model/RepaintBatch.h"

#include "HostSdk.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace quillo {

// Tool codes.
enum ToolCode : int { TOOL_NONE = 0, TOOL_SELECT = 1, TOOL_PAN = 2, TOOL_ZOOM = 3, TOOL_MOVE = 4, TOOL_LINK = 5 };
// Arrange codes.
enum ArrangeCode : int { ARRANGE_OFF = 0, ARRANGE_NODE = 1, ARRANGE_PARENT = 2, ARRANGE_TREE = 3, ARRANGE_ALL = 4 };
// Colour modes are command numbers.
constexpr int COLOUR_STANDARD = 40026;
constexpr int COLOUR_OBJECT = 40027;
constexpr int COLOUR_MATERIAL = 40394;

// The options and display switches of a view, as the options sheet copies them.
struct OptionBlock {
    int createArrange = ARRANGE_NODE;
    int deleteArrange = ARRANGE_OFF;
    int linkArrange = ARRANGE_PARENT;
    int groupArrange = ARRANGE_PARENT;
    bool alwaysMoveChildren = false;
    bool showMaterialNames = false;
    bool doubleBuffer = true;
    int colourMode = COLOUR_OBJECT;
    unsigned int filterMask = 0xFFFF;
    bool autoArrange = true;
    // Each box's collapsed state kept on its scene node (model/KeptFolds.h); the view
    // sets it from the plug-in's settings.
    bool keepFolds = true;
};

class QuilloClient : public OptionBlock, private MessageTarget {
public:
    QuilloClient(ViewHost* owner, Interface* hostInterface);
    ~QuilloClient() override;
    QuilloClient(const QuilloClient&) = delete;
    QuilloClient& operator=(const QuilloClient&) = delete;

    // The handlers of the layers above, wired by the view; either may be null.
    void SetHandlers(ClientMessageHandler* messages, SceneEventHandler* scene);
    SceneEventHandler* SceneEvents() const { return sceneEvents_; }

    // The client window below the toolbar dialog (or at the top without one) in the frame,
    // and its tooltip control.
    void CreateClientWindow(HWND frameWindow, HWND toolbarDialog);
    HWND ClientWindow() const { return clientWindow_.get(); }
    HWND TooltipWindow() const { return tooltipWindow_.get(); }
    ViewHost* View() const { return view_; }
    Interface* Host() const { return host_; }
    // The host's current time (0 without a host), at which the categories are read.
    TimeValue CurrentTime() const {
        Interface* ip = host_ ? host_ : GetCOREInterface();
        return ip ? ip->GetCurrentTime() : 0;
    }
    PendingRepaint& PendingRepaints() { return repaints_; }

    // Building: one node window per scene node, in depth-first pre-order. Arranging the
    // built diagram is the layout's.
    void BuildFromScene();
    void AddSubtree(NodeWindow* w);
    NodeWindow* CreateNodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow);
    NodeWindow* FindNodeWindow(SceneNode* sceneNode) const;
    // A box is shown while its category is in the display filter.
    bool IsShown(const NodeWindow& w) const { return IsShownCategory(w.NodeCategory()); }
    bool IsShownCategory(int category) const { return (category & static_cast<int>(filterMask)) != 0; }

    // Membership.
    const NodeList& AllNodes() const { return allNodes_; }
    const NodeList& Selection() const { return selection_; }
    NodeWindow* RootWindow() const { return allNodes_.First(); }
    int IndexInAllNodes(const NodeWindow* w) const { return allNodes_.IndexOf(w); }
    int IndexInSelection(const NodeWindow* w) const { return selection_.IndexOf(w); }
    void RemoveFromDiagram(NodeWindow* w);
    // Lists w in allNodes again (undo and redo bring windows back) unless it is listed.
    bool ReturnToAllNodes(NodeWindow* w);
    // While the destructor frees the node windows.
    bool TearingDown() const { return tearingDown_; }
    // Both tables as they stood once (a cancelled edit puts the diagram back): the windows
    // listed, in their order; every mark of the selection is its caller's.
    void RestoreTables(const std::vector<NodeWindow*>& allNodes, const std::vector<NodeWindow*>& selection);

    // Repaint requests for the client window, with or without erasing (null: all of it).
    // Requests that a pending repaint of the whole window already covers cost nothing;
    // while a RepaintBatch is open (or a deferral pending) they are merged into one; and
    // after many small ones since the last paint the whole window is repainted instead:
    // a burst of scene changes costs a few calls, not one per box.
    // viewMapOnly: the request follows a zoom or pan alone, which changed nothing of the
    // diagram's look (LookRevision).
    void InvalidateClient(const RECT* r, bool erase, bool viewMapOnly = false);
    // Moves with every repaint request that may follow a change of what the boxes look
    // like (a selection mark, a node's state, a label), whether or not the request adds to
    // one pending; a picture of the diagram kept elsewhere (the overview) is drawn again
    // when it or the layout revision moved.
    unsigned long long LookRevision() const { return lookRevision_; }
    void NoteLookChanged() { ++lookRevision_; }
    // The merged requests, made now (the end of the outermost batch or deferral).
    void FlushRepaints();
    // Whether a repaint of the whole window, with erasing if asked, is due already.
    bool RepaintCovers(bool erase) const { return wholeRepaint_ && (eraseRequested_ || !erase); }

    // The selection table and the windows' marks move together: ListSelected appends w and
    // sets its mark when the mark is clear (never for an orphan, whose mark cannot be set);
    // UnlistSelected takes a marked, listed w out and clears its mark; UnlistAllSelected
    // clears every mark and empties the table.
    bool ListSelected(NodeWindow* w);
    bool UnlistSelected(NodeWindow* w);
    void UnlistAllSelected();

    // Node windows out of the diagram that nothing else owns are found through here.
    NodeHandleTable& Handles() { return handles_; }
    const NodeHandleTable& Handles() const { return handles_; }
    // What passes over every box read, by the slots of the handles (model/WindowSlots.h).
    WindowSlots& Slots() { return slots_; }
    const WindowSlots& Slots() const { return slots_; }
    // Shared with undo records, which may outlive the client: holds this client until its
    // destructor starts, null from then on.
    std::shared_ptr<QuilloClient*> Liveness() const { return liveness_; }

    // The revision of everything the painting and the hit tests read from the boxes: a
    // box's rectangle, the tree they walk (children tables, collapsed flags, membership)
    // and what a label reads. The boxes' setters and edits move it themselves; whatever
    // changes one of the others calls NoteGeometryChanged, so that what was built from the
    // boxes (the painter's spatial index) is built again. Revisions come from one sequence
    // for every client of the module, so a revision never names the boxes of another (or
    // an earlier) client.
    unsigned long long GeometryRevision() const { return geometryRevision_; }
    // This client among every client the module has made (a later one may take its place
    // in memory, never its serial).
    unsigned long long Serial() const { return serial_; }
    // The revision of the same apart from the view's map: the latest geometry revision
    // that did more than map every box by one zoom or pan (BoxChange::ViewMap).
    unsigned long long LayoutRevision() const { return layoutRevision_; }
    void NoteGeometryChanged(BoxChange change = BoxChange::Boxes) {
        geometryRevision_ = ++lastGeometryRevision_;
        if (change == BoxChange::ViewMap) {
            viewMap_ = boxEdits_.step.After(viewMap_);
        } else {
            layoutRevision_ = geometryRevision_;
            viewMap_ = ViewMap();
        }
        boxEdits_.step = ViewMap();
    }
    // The map zoom and pan have applied to every box since the layout revision (model/ViewMap.h).
    const ViewMap& ViewMapSinceLayout() const { return viewMap_; }
    // Told by a zoom or a pan inside its BoxEdit(BoxChange::ViewMap): what it did to every box.
    void NoteViewStep(const ViewMap& step) { boxEdits_.step = step.After(boxEdits_.step); }
    // The diagram's extents as last measured (model/KnownExtents.h): current when their
    // revision is the geometry revision. Kept by whoever measured them.
    const KnownExtents& Extents() const { return extents_; }
    bool ExtentsCurrent() const { return extents_.revision == geometryRevision_; }
    void SetExtents(const Bounds& walked, const Bounds& hidden) { extents_ = {walked, hidden, geometryRevision_}; }
    // The revision of the tree and its labels alone: which windows are in the diagram, the
    // children tables and whatever a node's notification may change in its label. Boxes
    // moving and folding leave it; a window freed always moves it (it leaves the diagram
    // first), so what keeps windows by this revision never reaches a freed one.
    unsigned long long TreeRevision() const { return treeRevision_; }
    void NoteTreeChanged() {
        treeRevision_ = ++lastGeometryRevision_;
        NoteGeometryChanged();
    }
    // Moves when a box is folded or unfolded.
    unsigned long long FoldRevision() const { return foldRevision_; }
    void NoteFoldChanged() {
        foldRevision_ = ++lastGeometryRevision_;
        NoteGeometryChanged();
    }

    // The two boxes the keyboard works on besides the selection: the focused box, where
    // the keyboard walk stands (drawn with a focus rectangle while the client window has
    // the keyboard focus), and the find bar's current match (drawn with a highlight of its
    // own). Neither is ever the root's box; a box that leaves the diagram takes both with
    // it. Changing either repaints the old and the new box's surroundings.
    NodeWindow* FocusBox() const { return focusBox_; }
    void SetFocusBox(NodeWindow* w);
    NodeWindow* FoundBox() const { return foundBox_; }
    void SetFoundBox(NodeWindow* w);
    // The repaint of a box with the marks drawn around it.
    void InvalidateMarks(const NodeWindow* w);

    // Box positions may be owed: the scene synchronisation puts an arrangement off to the
    // end of a burst of events (sync/DeferredArrangement.h). Every window, dialog and page
    // procedure pays them before it runs, and every box edit before its first write; code
    // that reads boxes anywhere else (a test, a dump, a benchmark) calls this first.
    void SettleBoxes() const;

    // The windows of allNodes that have no slot in the handle table (model/BoxEdit.h).
    const std::vector<NodeWindow*>& ListedWithoutSlot() const { return listedWithoutSlot_; }

    // View state as data.
    NodeWindow* contextNode = nullptr;
    bool autoSync = false;
    int toolMode = TOOL_NONE;
    int lastEditTool = TOOL_NONE;
    bool navigationTool = false;
    bool crossingSelect = true;
    // The scroll-box position of the latest thumb-tracking message of either scroll bar
    // (the two bars share it), 0 between drags.
    int lastThumbPosition = 0;

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDetached(HWND window) override;
    void CreateTooltip();
    void ForgetRepaints();
    void KeepFacts(NodeWindow& w);
    // Room in childRooms_ for w's count children, lent to w's empty table; false when
    // there is none to lend (w's table then grows as usual).
    bool LendChildRoom(NodeWindow& w, int count);
    // The number of children the host reports for w's node, with room made for them.
    int ChildCountWithRoom(NodeWindow& w, bool& lent);
    void TrimChildRoom();
    // allNodes_ and the slots' listing, together.
    void List(NodeWindow* w);
    // The windows listed while the diagram was built, put in allNodes_ (in their order).
    void ListBuilt();
    bool Unlist(NodeWindow* w);
    void InvalidateNow(const RECT* r, bool erase);

    // The box door's side of the client: the windows' setters around each write, and the
    // open edits (model/BoxEdit.h).
    friend class NodeWindow;
    friend class BoxEdit;
    void BeforeBoxWrite() {
        if (boxEdits_.depth == 0) PayBeforeBoxesMove();
    }
    void AfterBoxWrite() {
        if (boxEdits_.depth == 0)
            NoteGeometryChanged();
        else
            boxEdits_.written = true;
    }
    static void PayBeforeBoxesMove();

    OwnedWindow tooltipWindow_;
    ViewHost* view_ = nullptr;
    OwnedWindow clientWindow_;
    Interface* host_ = nullptr;
    NodeList allNodes_{&NodeWindow::allNodesPosition};
    NodeList selection_{&NodeWindow::selectionPosition};
    ClientMessageHandler* messages_ = nullptr;
    SceneEventHandler* sceneEvents_ = nullptr;
    // Every node window this client has made and not yet freed, listed or removed; the
    // chunks' handles resolve through it.
    NodeHandleTable handles_;
    WindowSlots slots_;
    std::shared_ptr<QuilloClient*> liveness_ = std::make_shared<QuilloClient*>(this);
    // Set while the destructor frees the node windows: their dropped references then only
    // mark them removed instead of searching the tables.
    bool tearingDown_ = false;
    // The repaint requests merged by the open RepaintBatch objects.
    PendingRepaint repaints_;
    // See GeometryRevision.
    inline static unsigned long long lastGeometryRevision_ = 0;
    unsigned long long geometryRevision_ = ++lastGeometryRevision_;
    unsigned long long layoutRevision_ = geometryRevision_;
    unsigned long long treeRevision_ = geometryRevision_;
    unsigned long long foldRevision_ = geometryRevision_;
    NodeWindow* focusBox_ = nullptr;
    NodeWindow* foundBox_ = nullptr;
    const unsigned long long serial_ = geometryRevision_;
    ViewMap viewMap_;
    KnownExtents extents_;
    std::vector<NodeWindow*> listedWithoutSlot_;
    // Listed while the diagram is built, not yet in allNodes_ (List).
    std::vector<NodeWindow*> built_;
    // The room lent to children tables while the diagram was built (ChildTable::UseRoom);
    // freed after the destructor has freed every window.
    struct FreeChildRoom {
        void operator()(NodeWindow** room) const { std::free(room); }
    };
    using ChildRoom = std::unique_ptr<NodeWindow*[], FreeChildRoom>;
    std::vector<ChildRoom> childRooms_;
    NodeWindow** childRoomNext_ = nullptr;
    size_t childRoomLeft_ = 0;
    OpenBoxEdits boxEdits_;
    unsigned long long lookRevision_ = 0;
    // Set while the diagram is first built: those windows record no creation, as undoing
    // the hold that happens to be open would otherwise empty the diagram of nodes that stay.
    bool building_ = false;
    TimeValue buildTime_ = 0;
    // What the client window has been asked to repaint since its last paint.
    int partialRepaints_ = 0;
    bool wholeRepaint_ = false;
    bool eraseRequested_ = false;
};

template <class Map>
void BoxEdit::MapListedBoxes(Map map) {
    if (client_.AllNodes().Empty()) return;
    client_.Slots().EditListedBoxes(map);
    for (NodeWindow* w : client_.ListedWithoutSlot()) map(*const_cast<Box*>(w->BoxAddress()));
    client_.boxEdits_.written = true;
}

inline void BoxEdit::Write(const Box* at, const Box& box) {
    *const_cast<Box*>(at) = box;
    client_.boxEdits_.written = true;
}

}  // namespace quillo
