// QuilloClient: creation with its defaults, teardown in the fixed order, building the
// diagram from the scene (one node window per scene node, in depth-first pre-order) and
// the two tables' membership.
#include "model/QuilloClient.h"

#include "model/ClientWindowClass.h"
#include "model/KeptFolds.h"

#include <cmath>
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
    }
    building_ = false;
    handles_.Compact();
    slots_.Compact();
}

namespace {

// Wider families grow their table as usual: the room made in advance stays modest even
// if the count is far off.
constexpr int kMaxChildRoom = 1 << 16;

// The number of children the host reports for w's node, with room made for them in w's
// table up front (growing it child by child would copy it on the way).
int ChildCountWithRoom(NodeWindow* w) {
    const int count = w->node ? w->node->NumberOfChildren() : 0;
    if (count > 1 && count <= kMaxChildRoom && w->children.Count() == 0) w->children.Reserve(count);
    return count;
}

}  // namespace

void QuilloClient::AddSubtree(NodeWindow* w) {
    // Depth-first with an explicit stack: scenes may be 100,000 levels deep. Each node's
    // child count is asked once, when its window is made, as a recursive walk would.
    struct Frame {
        NodeWindow* window;
        int count;
        int next;
    };
    if (!w) return;
    std::vector<Frame> stack;
    stack.push_back({w, ChildCountWithRoom(w), 0});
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
        parentWindow->children.Append(cw);
        PayOwedFold(*parentWindow);
        stack.push_back({cw, ChildCountWithRoom(cw), 0});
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
    allNodes_.Append(w);
    if (w->handle)
        slots_.SetListed(NodeHandleTable::SlotOf(w->handle), true);
    else
        listedWithoutSlot_.push_back(w);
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
