// QuilloClient: creation with its defaults, teardown in the fixed order, building the
// diagram from the scene (one node window per scene node, in depth-first pre-order) and
// the two tables' membership.
#include "model/QuilloClient.h"

#include "model/ClientWindowClass.h"
#include "model/KeptFolds.h"

#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <cstring>
#include <new>
#include <vector>

namespace quillo {

QuilloClient::QuilloClient(ViewHost* owner, Interface* hostInterface) : view_(owner), host_(hostInterface) {
    RegisterClientWindowClass();
}

QuilloClient::~QuilloClient() {
    if (sceneEvents_) sceneEvents_->ClientClosing(*this);
    if (messages_) messages_->ClientClosing(*this);
    *liveness_ = nullptr;
    tearingDown_ = true;
    selection_.Clear();
    // Last to first; each entry leaves the table before its window goes, so the dropped
    // reference finds nothing left to search.
    for (int i = allNodes_.Count() - 1; i >= 0; --i) {
        NodeWindow* w = allNodes_[i];
        Unlist(w);
        delete w;
    }
    // Windows out of the diagram (deleted nodes, undone creations) were waiting for undo
    // records; those can no longer reach this client, so they are freed here.
    for (NodeWindow* w : handles_.LiveWindows()) delete w;
    if (HWND window = clientWindow_.get()) DetachTarget(window);
    clientWindow_.reset();
    // Created without an owner, the tooltip would outlive the view otherwise.
    tooltipWindow_.reset();
    selection_.Free();
    allNodes_.Free();
}

void QuilloClient::SetHandlers(ClientMessageHandler* messages, SceneEventHandler* scene) {
    messages_ = messages;
    sceneEvents_ = scene;
}

void QuilloClient::BuildFromScene() {
    SceneNode* root = host_ ? host_->GetRootNode() : nullptr;
    if (!root) return;
    building_ = true;
    buildTime_ = CurrentTime();
    {
        // One change of the boxes for the whole build.
        BoxEdit edit(*this);
        NodeWindow* r = CreateNodeWindow(root, nullptr);
        if (r) AddSubtree(r);
        ListBuilt();
    }
    building_ = false;
    TrimChildRoom();
    handles_.Compact();
    slots_.Compact();
}

namespace {

// Wider families grow their table as usual: the room made in advance stays modest even
// if the count is far off.
constexpr int kMaxChildRoom = 1 << 16;
// Children tables are lent room from blocks that double from the first size to the
// largest (or hold one family), so a small diagram leaves little of a block unused.
constexpr size_t kFirstChildRoomBlock = size_t(1) << 10;
constexpr size_t kLargestChildRoomBlock = size_t(1) << 16;

}  // namespace

bool QuilloClient::LendChildRoom(NodeWindow& w, int count) {
    if (count < 1 || count > kMaxChildRoom || w.children.Count() != 0) return false;
    if (childRoomLeft_ < static_cast<size_t>(count)) {
        size_t entries = kFirstChildRoomBlock << (childRooms_.size() < 6 ? childRooms_.size() : 6);
        if (entries > kLargestChildRoomBlock) entries = kLargestChildRoomBlock;
        if (entries < static_cast<size_t>(count)) entries = static_cast<size_t>(count);
        ChildRoom block(static_cast<NodeWindow**>(std::malloc(entries * sizeof(NodeWindow*))));
        if (!block) return false;
        childRoomNext_ = block.get();
        childRoomLeft_ = entries;
        try {
            childRooms_.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            childRoomLeft_ = 0;
            return false;
        }
    }
    if (!w.children.UseRoom(childRoomNext_)) return false;
    childRoomNext_ += count;
    childRoomLeft_ -= static_cast<size_t>(count);
    return true;
}

// The last block's room that no table took is given back (in place: the tables keep their
// addresses), and no later table is lent room from it.
void QuilloClient::TrimChildRoom() {
    if (childRooms_.empty() || childRoomLeft_ == 0) return;
    const size_t used = static_cast<size_t>(childRoomNext_ - childRooms_.back().get());
    if (used == 0)
        childRooms_.pop_back();
    else
        (void)_expand(childRooms_.back().get(), used * sizeof(NodeWindow*));
    childRoomNext_ = nullptr;
    childRoomLeft_ = 0;
}

int QuilloClient::ChildCountWithRoom(NodeWindow& w, bool& lent) {
    const int count = w.node ? w.node->NumberOfChildren() : 0;
    lent = LendChildRoom(w, count);
    // Otherwise room is made in w's own table up front (growing it child by child would
    // copy it on the way).
    if (!lent && count > 1 && count <= kMaxChildRoom && w.children.Count() == 0) w.children.Reserve(count);
    return count;
}

void QuilloClient::AddSubtree(NodeWindow* w) {
    // Depth-first with an explicit stack: scenes may be 100,000 levels deep. Each node's
    // child count is asked once, when its window is made, as a recursive walk would.
    struct Frame {
        NodeWindow* window;
        int count;
        int next;
        bool lent;  // the window's table has room for count children (ChildCountWithRoom)
    };
    if (!w) return;
    std::vector<Frame> stack;
    bool lent = false;
    const int count = ChildCountWithRoom(*w, lent);
    stack.push_back({w, count, 0, lent});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.count) {
            stack.pop_back();
            continue;
        }
        NodeWindow* parentWindow = top.window;
        SceneNode* child = parentWindow->node->GetChildNode(top.next++);
        // The next sibling's node is asked for while this one's window is made (most
        // siblings are leaves, made right after).
        if (top.next < top.count) __builtin_prefetch(parentWindow->node->GetChildNode(top.next));
        NodeWindow* cw = CreateNodeWindow(child, parentWindow);
        if (!cw) continue;
        if (top.lent)
            parentWindow->children.AppendToRoom(cw);
        else
            parentWindow->children.Append(cw);
        PayOwedFold(*parentWindow);
        const int childCount = ChildCountWithRoom(*cw, lent);
        stack.push_back({cw, childCount, 0, lent});
    }
}

NodeWindow* QuilloClient::CreateNodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow) {
    NodeWindow* w = new (std::nothrow) NodeWindow(sceneNode, parentWindow, this, host_);
    if (!w) return nullptr;
    if (sceneEvents_ && !building_) sceneEvents_->RecordCreation(*this, *w);
    if (NodeWindow* root = RootWindow()) w->SetBoxHeight(root->BoxHeight());
    List(w);
    KeepFacts(*w);
    NoteTreeChanged();
    ReadFoldOf(*w);
    // The selection's own rule, without a push to the host (the host told us).
    if (autoSync && sceneNode && sceneNode->Selected() && IsShown(*w)) ListSelected(w);
    return w;
}

NodeWindow* QuilloClient::FindNodeWindow(SceneNode* sceneNode) const {
    if (!sceneNode) return nullptr;
    AppDataChunk* chunk = sceneNode->GetAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID);
    if (!chunk || !chunk->data || chunk->length < sizeof(NodeAppData)) return nullptr;
    NodeAppData stamp;
    std::memcpy(&stamp, chunk->data, sizeof stamp);
    if (stamp.magic != CurrentQuilloMagic()) return nullptr;
    // The handle may name a freed window (none) or, should an old magic ever recur, a
    // window of another node; neither is believed.
    NodeWindow* w = handles_.Resolve(stamp.handle);
    return w && w->node == sceneNode && !w->nodeGone ? w : nullptr;
}

void QuilloClient::RemoveFromDiagram(NodeWindow* w) {
    if (!w) return;
    // While the destructor frees the windows, each has already left both tables.
    if (!tearingDown_) {
        Unlist(w);
        selection_.Remove(w);
    }
    w->removed = true;
    if (focusBox_ == w || foundBox_ == w) {
        if (!tearingDown_) InvalidateMarks(w);
        if (focusBox_ == w) focusBox_ = nullptr;
        if (foundBox_ == w) foundBox_ = nullptr;
    }
    NoteTreeChanged();
}

void QuilloClient::RestoreTables(const std::vector<NodeWindow*>& allNodes, const std::vector<NodeWindow*>& selection) {
    allNodes_.Clear();
    for (NodeWindow* w : allNodes) allNodes_.AppendOnce(w);
    selection_.Clear();
    for (NodeWindow* w : selection)
        if (allNodes_.Contains(w)) selection_.AppendOnce(w);
    NoteGeometryChanged();
}

bool QuilloClient::ReturnToAllNodes(NodeWindow* w) {
    if (!w || allNodes_.Contains(w)) return false;
    List(w);
    NoteTreeChanged();
    return true;
}

void QuilloClient::InvalidateMarks(const NodeWindow* w) {
    if (!w || !clientWindow_) return;
    const Box& b = w->Box();
    const RECT r{static_cast<LONG>(std::floor(b.left - kMarkReach)), static_cast<LONG>(std::floor(b.top - kMarkReach)),
                 static_cast<LONG>(std::ceil(b.right + kMarkReach)), static_cast<LONG>(std::ceil(b.bottom + kMarkReach))};
    InvalidateClient(&r, true);
}

void QuilloClient::SetFocusBox(NodeWindow* w) {
    if (w && w->IsRootBox()) w = nullptr;
    if (w == focusBox_) return;
    InvalidateMarks(focusBox_);
    focusBox_ = w;
    InvalidateMarks(focusBox_);
}

void QuilloClient::SetFoundBox(NodeWindow* w) {
    if (w && w->IsRootBox()) w = nullptr;
    if (w == foundBox_) return;
    InvalidateMarks(foundBox_);
    foundBox_ = w;
    InvalidateMarks(foundBox_);
}

bool QuilloClient::ListSelected(NodeWindow* w) {
    if (!w || w->selected || w->orphan) return false;
    selection_.Append(w);
    w->SetSelected(1);
    return true;
}

bool QuilloClient::UnlistSelected(NodeWindow* w) {
    if (!w || !w->selected || !selection_.Remove(w)) return false;
    w->SetSelected(0);
    return true;
}

void QuilloClient::UnlistAllSelected() {
    for (int i = 0; i < selection_.Count(); ++i) selection_[i]->SetSelected(0);
    selection_.Clear();
}

// The node is at hand while its window is made: what the painting and the layout will ask
// of it is kept now (model/WindowSlots.h), not read from a million scattered nodes later.
void QuilloClient::KeepFacts(NodeWindow& w) {
    if (!w.handle || !w.node) return;
    const size_t slot = NodeHandleTable::SlotOf(w.handle);
    (void)w.Name();
    const TimeValue t = building_ ? buildTime_ : CurrentTime();
    slots_.SetFacts(slot, t, w.NodeCategoryAt(t), w.node->GetTarget() != nullptr);
}

void QuilloClient::List(NodeWindow* w) {
    // While the diagram is built, the windows after the root's are put in allNodes at the
    // end, all at once (a million appends one by one cost a call each).
    if (building_ && !allNodes_.Empty()) {
        try {
            built_.push_back(w);
            if (w->handle) slots_.SetListed(NodeHandleTable::SlotOf(w->handle), true);
            return;
        } catch (const std::bad_alloc&) {
            ListBuilt();
        }
    }
    allNodes_.Append(w);
    if (w->handle)
        slots_.SetListed(NodeHandleTable::SlotOf(w->handle), true);
    else
        listedWithoutSlot_.push_back(w);
}

void QuilloClient::ListBuilt() {
    if (built_.empty()) return;
    if (!allNodes_.AppendAll(built_.data(), static_cast<int>(built_.size())))
        for (NodeWindow* w : built_) allNodes_.Append(w);
    for (NodeWindow* w : built_)
        if (!w->handle) listedWithoutSlot_.push_back(w);
    built_.clear();
    built_.shrink_to_fit();
}

bool QuilloClient::Unlist(NodeWindow* w) {
    if (!allNodes_.Remove(w)) return false;
    if (w->handle) {
        slots_.SetListed(NodeHandleTable::SlotOf(w->handle), false);
    } else {
        for (size_t i = 0; i < listedWithoutSlot_.size(); ++i)
            if (listedWithoutSlot_[i] == w) {
                listedWithoutSlot_.erase(listedWithoutSlot_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    return true;
}

void QuilloClient::ForgetRepaints() {
    partialRepaints_ = 0;
    wholeRepaint_ = false;
    eraseRequested_ = false;
}

}  // namespace quillo
