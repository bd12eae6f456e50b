// NodeWindow: construction (stamping the scene node's NodeAppData chunk and referencing
// the node), destruction, the host base overrides and the box geometry.
#include "model/NodeWindow.h"

#include "base/Activity.h"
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
    : parent(parentWindow),
      client(owner),
      node(sceneNode),
      collapsed(false),
      removed(false),
      orphan(false),
      selected(false),
      nodeGone(false),
      foldOwed(false),
      nodeReferenced_(false) {
    // The host is the client's (Host()).
    (void)hostInterface;
    if (client) handle = client->Handles().Add(this);
    if (handle) {
        client->Slots().Open(NodeHandleTable::SlotOf(handle));
        box_ = client->Slots().BoxAt(NodeHandleTable::SlotOf(handle));
    } else {
        box_ = new quillo::Box(kDefaultBox);
    }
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
    SetNodeRef(nullptr);
    children.Free();
    // The chunk stays on the node; releasing the handle makes it lead nowhere.
    if (owner && handle) {
        owner->Slots().Close(NodeHandleTable::SlotOf(handle));
        owner->Handles().Release(handle);
    }
    if (!handle) delete box_;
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

std::string_view NodeWindow::Name() const {
    if (!node) return {};
    if (!client || !handle) {
        const char* name = node->GetName();
        return name ? name : "";
    }
    WindowSlots& slots = client->Slots();
    const size_t slot = NodeHandleTable::SlotOf(handle);
    if (slots.HasName(slot)) return slots.Name(slot);
    const char* name = node->GetName();
    const std::string_view read(name ? name : "");
    slots.KeepName(slot, read);
    return read;
}

Interface* NodeWindow::Host() const {
    Interface* ip = client ? client->Host() : nullptr;
    return ip ? ip : GetCOREInterface();
}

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
    return NodeRef() ? 1 : 0;
}

ReferenceTarget* NodeWindow::GetReference(int i) {
    DebugPrint("\nGetReference: refno:%d", i);
    return i == 0 ? NodeRef() : nullptr;
}

void NodeWindow::SetReference(int i, ReferenceTarget* target) {
    DebugPrint("\nSetReference: refno:%d target:%p", i, static_cast<void*>(target));
    if (i != 0) return;
    // Reference 0 is only ever made to the window's scene node.
    SetNodeRef(static_cast<SceneNode*>(target));
    if (target || !client) return;
    client->RemoveFromDiagram(this);
    // Not dropped by this window: the host is freeing the node, which the window never asks
    // anything again (nor what was kept of it).
    nodeGone = true;
    node = nullptr;
    if (handle) client->Slots().NoteLabelChanged(NodeHandleTable::SlotOf(handle));
    if (SceneEventHandler* scene = client->SceneEvents(); scene && !client->TearingDown())
        scene->ReferenceDropped(*this);
}

bool MayChangeGeometry(PartID part, RefMessage message) {
    if (message == REFMSG_TARGET_SELECTIONCHANGE) return false;
    return !(message == REFMSG_CHANGE && (part & ~(PART_DISPLAY | PART_SELECT)) == 0);
}

RefResult NodeWindow::NotifyRefChanged(Interval, ReferenceTarget* target, PartID& part, RefMessage message) {
    const bool geometry = MayChangeGeometry(part, message);
    if (geometry && client) {
        // What was measured of the label (and kept of the node) no longer holds.
        if (handle) client->Slots().NoteLabelChanged(NodeHandleTable::SlotOf(handle));
        client->NoteTreeChanged();
    }
    SceneEventHandler* handler = client ? client->SceneEvents() : nullptr;
    RefResult result = REF_SUCCEED;
    if (handler) {
        result = handler->NodeNotification(*this, target, part, message);
    } else {
        DebugPrint("\nNotifyRefChanged: %s %p msg:%x part:%lx", NodeRef() ? NodeRef()->GetName() : "",
                   static_cast<void*>(node), message, static_cast<unsigned long>(part));
    }
    // The handler may have re-linked or moved boxes on the way.
    if (geometry && client) client->NoteTreeChanged();
    return result;
}

// Pays what is owed (which may move this box too) before edit reads the box.
template <class Edit>
void NodeWindow::WriteBox(Edit edit) {
    if (client)
        client->BeforeBoxWrite();
    else
        NoteBoxesMoved();
    edit(*box_);
    if (client) client->AfterBoxWrite();
}

void NodeWindow::SetBox(const quillo::Box& box) {
    WriteBox([&](quillo::Box& b) { b = box; });
}

void NodeWindow::SetDefaultBox() { SetBox(kDefaultBox); }

void NodeWindow::SetPosition(int x, int y, int w, int h) {
    WriteBox([=](quillo::Box& b) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        b.right = w > 0 ? fx + static_cast<float>(w) : b.right + (fx - b.left);
        b.bottom = h > 0 ? fy + static_cast<float>(h) : b.bottom + (fy - b.top);
        b.left = fx;
        b.top = fy;
    });
}

void NodeWindow::SetBoxHeight(float h) {
    WriteBox([=](quillo::Box& b) { b.bottom = b.top + h; });
}

void NodeWindow::TakeParentBox() {
    if (parent) WriteBox([this](quillo::Box& b) { b = *parent->box_; });
}

bool NodeWindow::InRegion(const RECT& region, RegionMode mode) const {
    if (orphan) return false;
    const quillo::Box& b = *box_;
    if (mode == RegionMode::Crossing)
        return region.left <= b.right && region.right >= b.left && region.top <= b.bottom && region.bottom >= b.top;
    if (mode == RegionMode::Window)
        return region.left <= b.left && region.right >= b.right && region.top <= b.top && region.bottom >= b.bottom;
    return false;
}

}  // namespace quillo
