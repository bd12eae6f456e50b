// NodeWindow: construction (stamping the scene node's NodeAppData chunk and referencing
// the node), destruction, the host base overrides and the box geometry.
#include "model/NodeWindow.h"

#include "base/Assertions.h"
#include "base/ModalLoop.h"

#include "model/NodeWindowPool.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "resources/PublishedTexts.h"

#include <cstdlib>
#include <cstring>

namespace quillo {

NodeWindow::NodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow, QuilloClient* owner,
                       Interface* hostInterface)
    : parent(parentWindow), host(hostInterface), client(owner), node(sceneNode) {
    if (client) handle = client->Handles().Add(this);
    if (!sceneNode) {
        Report(kNoSceneNode);
        return;
    }
    AppDataChunk* chunk = sceneNode->GetAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID);
    const NodeAppData stamp{CurrentQuilloMagic(), handle};
    if (chunk && chunk->data && chunk->length >= sizeof(NodeAppData)) {
        NodeAppData old;
        std::memcpy(&old, chunk->data, sizeof old);
        // A current chunk counts only while it still leads to a live window of this node;
        // one whose window has been freed is as stale as an earlier view's.
        if (old.magic == stamp.magic && client && client->FindNodeWindow(sceneNode))
            Report(kChunkOfThisView);
        else
            std::memcpy(chunk->data, &stamp, sizeof stamp);
    } else if (void* block = std::malloc(sizeof(NodeAppData))) {
        // The host keeps the block from here on; a short or empty chunk is replaced.
        std::memcpy(block, &stamp, sizeof stamp);
        sceneNode->AddAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, NODE_APPDATA_SUB_ID, sizeof(NodeAppData),
                                   block);
    } else {
        Report(kChunkNotAllocated);
    }
    MakeRefByID(ForeverInterval(), 0, sceneNode);
    SetDefaultBox();
}

NodeWindow::~NodeWindow() {
    // Out of the tables first; the reference dropped below is then this window's own
    // doing, not the host letting go of the node.
    QuilloClient* owner = client;
    if (owner) owner->RemoveFromDiagram(this);
    client = nullptr;
    DeleteAllRefs();
    nodeRef = nullptr;
    children.Free();
    // The chunk stays on the node; releasing the handle makes it lead nowhere.
    if (owner) owner->Handles().Release(handle);
}

void* NodeWindow::operator new(std::size_t size) {
    if (void* p = NodeWindowPool::Allocate(size)) return p;
    throw std::bad_alloc();
}

void* NodeWindow::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NodeWindowPool::Allocate(size);
}

void NodeWindow::operator delete(void* p, std::size_t size) noexcept { NodeWindowPool::Free(p, size); }

void NodeWindow::GetClassName(CStr& s) { s = "Animatable"; }

int NodeWindow::Save(SceneWriter*) {
    ShowMessageBox(client ? client->ClientWindow() : nullptr, node ? node->GetName() : "", kSavingCaption, MB_OK);
    return 0;
}

int NodeWindow::Load(SceneReader*) {
    ShowMessageBox(client ? client->ClientWindow() : nullptr, node ? node->GetName() : "", kLoadingCaption, MB_OK);
    return 0;
}

int NodeWindow::NumRefs() {
    DebugPrint("\nNumRefs");
    return nodeRef ? 1 : 0;
}

ReferenceTarget* NodeWindow::GetReference(int i) {
    DebugPrint("\nGetReference: refno:%d", i);
    return i == 0 ? nodeRef : nullptr;
}

void NodeWindow::SetReference(int i, ReferenceTarget* target) {
    DebugPrint("\nSetReference: refno:%d target:%p", i, static_cast<void*>(target));
    if (i != 0) return;
    // Reference 0 is only ever made to the window's scene node.
    nodeRef = static_cast<SceneNode*>(target);
    if (target || !client) return;
    client->RemoveFromDiagram(this);
    // Not dropped by this window: the host is freeing the node.
    if (SceneEventHandler* scene = client->SceneEvents(); scene && !client->TearingDown())
        scene->ReferenceDropped(*this);
}

namespace {

// Selection changes and display changes (hidden, frozen, colours) leave every box where it
// is and every label as it reads; anything else may move, re-link, rename or re-class a box.
bool MayChangeGeometry(PartID part, RefMessage message) {
    if (message == REFMSG_TARGET_SELECTIONCHANGE) return false;
    return !(message == REFMSG_CHANGE && (part & ~(PART_DISPLAY | PART_SELECT)) == 0);
}

}  // namespace

RefResult NodeWindow::NotifyRefChanged(Interval, ReferenceTarget* target, PartID& part, RefMessage message) {
    const bool geometry = MayChangeGeometry(part, message);
    if (geometry) {
        fitLabelForm = 0;
        if (client) client->NoteGeometryChanged();
    }
    SceneEventHandler* handler = client ? client->SceneEvents() : nullptr;
    RefResult result = REF_SUCCEED;
    if (handler) {
        result = handler->NodeNotification(*this, target, part, message);
    } else {
        DebugPrint("\nNotifyRefChanged: %s %p msg:%x part:%lx", nodeRef ? nodeRef->GetName() : "",
                   static_cast<void*>(node), message, static_cast<unsigned long>(part));
    }
    // The handler may have re-linked or moved boxes on the way.
    if (geometry && client) client->NoteGeometryChanged();
    return result;
}

void NodeWindow::SetDefaultBox() {
    NoteBoxesMoved();
    left = 0.0f;
    right = 40.0f;
    top = 0.0f;
    bottom = 15.0f;
    if (client) client->NoteGeometryChanged();
}

void NodeWindow::SetPosition(int x, int y, int w, int h) {
    NoteBoxesMoved();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    right = w > 0 ? fx + static_cast<float>(w) : right + (fx - left);
    bottom = h > 0 ? fy + static_cast<float>(h) : bottom + (fy - top);
    left = fx;
    top = fy;
    if (client) client->NoteGeometryChanged();
}

void NodeWindow::SetBoxHeight(float h) {
    NoteBoxesMoved();
    bottom = top + h;
    if (client) client->NoteGeometryChanged();
}

bool NodeWindow::InRegion(const RECT& region, int mode) const {
    if (orphan) return false;
    if (mode == 1)
        return region.left <= right && region.right >= left && region.top <= bottom && region.bottom >= top;
    if (mode == 0)
        return region.left <= left && region.right >= right && region.top <= top && region.bottom >= bottom;
    return false;
}

}  // namespace quillo
