// QuilloClient: creation with its defaults, teardown in the fixed order, and building the
// diagram from the scene (one node window per scene node, in depth-first pre-order).
#include "model/QuilloClient.h"

#include "model/ClientWindowClass.h"
#include "sync/NodeCreateRestore.h"

#include <cstring>
#include <new>
#include <vector>

namespace quillo {

QuilloClient::QuilloClient(QuilloView* owner, Interface* hostInterface) : view(owner), host(hostInterface) {
    RegisterClientWindowClass();
}

QuilloClient::~QuilloClient() {
    *liveness = nullptr;
    tearingDown = true;
    selection.ZeroCount();
    // Last to first; each entry leaves the table before its window goes, so the dropped
    // reference finds nothing left to search.
    for (int i = allNodes.Count() - 1; i >= 0; --i) {
        NodeWindow* w = allNodes[i];
        allNodes.Delete(i, 1);
        delete w;
    }
    // Windows out of the diagram (deleted nodes, undone creations) were waiting for undo
    // records; those can no longer reach this client, so they are freed here.
    for (NodeWindow* w : handles.LiveWindows()) delete w;
    if (clientWindow) {
        SetWindowLongPtrA(clientWindow, GWLP_USERDATA, 0);
        DestroyWindow(clientWindow);
        clientWindow = nullptr;
    }
    // Created without an owner, the tooltip would outlive the view otherwise.
    if (tooltipWindow) {
        DestroyWindow(tooltipWindow);
        tooltipWindow = nullptr;
    }
    selection.Free();
    allNodes.Free();
}

void QuilloClient::BuildFromScene() {
    SceneNode* root = host ? host->GetRootNode() : nullptr;
    if (!root) return;
    NodeWindow* r = CreateNodeWindow(root, nullptr);
    if (!r) return;
    AddSubtree(r);
    handles.Compact();
    ArrangeAll(false);
}

namespace {

// Wider families grow their table as usual: the room made in advance stays modest even
// if the count is far off.
constexpr int kMaxChildRoom = 1 << 16;

// The number of children the host reports for w's node, with room made for them in w's
// table up front (growing it child by child would copy it on the way).
int ChildCountWithRoom(NodeWindow* w) {
    const int count = w->node ? w->node->NumberOfChildren() : 0;
    if (count > 1 && count <= kMaxChildRoom && w->children.Count() == 0 && w->children.Append(count, nullptr) >= 0)
        w->children.ZeroCount();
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
        NodeWindow* cw = CreateNodeWindow(child, parentWindow);
        if (!cw) continue;
        parentWindow->children.Append(cw);
        // A window without a scene node (the host gave none) has no children to ask for.
        stack.push_back({cw, ChildCountWithRoom(cw), 0});
    }
}

NodeWindow* QuilloClient::CreateNodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow) {
    NodeWindow* w = new (std::nothrow) NodeWindow(sceneNode, parentWindow, this, host);
    if (!w) return nullptr;
    RecordCreation(w);
    if (allNodes.Count() > 0) w->SetBoxHeight(allNodes[0]->BoxHeight());
    allNodes.Append(w);
    if (autoSync && sceneNode && sceneNode->Selected()) AddToSelection(w, false);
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
    NodeWindow* w = handles.Resolve(stamp.handle);
    return w && w->node == sceneNode ? w : nullptr;
}

void QuilloClient::RecordCreation(NodeWindow* w) {
    if (!w || !theHold.Holding()) return;
    if (auto* record = new (std::nothrow) NodeCreateRestore(this, w)) theHold.Put(record);
}

}  // namespace quillo
