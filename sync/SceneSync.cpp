// The notification handler's table and handlers, the creation and deletion records'
// making, and the deferred work.
#include "sync/SceneSync.h"

#include "base/Activity.h"
#include "base/Assertions.h"
#include "layout/ViewTransform.h"
#include "model/QuilloClient.h"
#include "selection/DiagramSelection.h"
#include "sync/ChildReconciler.h"
#include "sync/DiagramMembership.h"
#include "sync/UndoRecords.h"
#include "sync/WindowRelease.h"

#include <new>

namespace quillo {
namespace {

// Carries no meaning and gets no trace at all.
constexpr RefMessage kSilentMessage = 0x0103;

const char* const kPartNames[] = {"PART_TOPO",   "PART_GEOM",        "PART_TEXMAP",  "PART_MTL",
                                  "PART_SELECT", "PART_SUBSEL_TYPE", "PART_DISPLAY", "PART_VERTCOLOR"};

}  // namespace

struct SceneSync::MessageRow {
    RefMessage code;
    const char* name;
    void (SceneSync::*handler)(NodeWindow& w, ReferenceTarget* target);  // null: traced only
};

const SceneSync::MessageRow* SceneSync::RowOf(RefMessage message) {
    static const MessageRow kMessages[] = {
        {REFMSG_TARGET_DELETED, "REFMSG_TARGET_DELETED", &SceneSync::OnTargetDeleted},
        {REFMSG_CHANGE, "REFMSG_CHANGE", &SceneSync::OnChange},
        {REFMSG_TARGET_SELECTIONCHANGE, "REFMSG_TARGET_SELECTIONCHANGE", &SceneSync::OnSelectionChange},
        {REFMSG_NODE_LINK, "REFMSG_NODE_LINK", &SceneSync::OnNodeLink},
        {REFMSG_NODE_NAMECHANGE, "REFMSG_NODE_NAMECHANGE", &SceneSync::OnNameChange},
        {REFMSG_IS_OK_TO_CHANGE_TOPOLOGY, "REFMSG_IS_OK_TO_CHANGE_TOPOLOGY", nullptr},
        {REFMSG_OBREF_CHANGE, "REFMSG_OBREF_CHANGE", nullptr},
        {REFMSG_MODIFIER_ADDED, "REFMSG_MODIFIER_ADDED", nullptr},
        {REFMSG_CONTROLREF_CHANGE, "REFMSG_CONTROLREF_CHANGE", nullptr},
        {REFMSG_GET_PARAM_NAME, "REFMSG_GET_PARAM_NAME", nullptr},
        {REFMSG_GET_PARAM_DIM, "REFMSG_GET_PARAM_DIM", nullptr},
        {REFMSG_GET_CONTROL_DIM, "REFMSG_GET_CONTROL_DIM", nullptr},
        {REFMSG_TM_CHANGE, "REFMSG_TM_CHANGE", nullptr},
        {REFMSG_RANGE_CHANGE, "REFMSG_RANGE_CHANGE", nullptr},
        {REFMSG_LINEHEIGHT_CHANGE, "REFMSG_LINEHEIGHT_CHANGE", nullptr},
        {REFMSG_BECOMING_ANIMATED, "REFMSG_BECOMING_ANIMATED", nullptr},
        {REFMSG_SUBANIM_STRUCTURE_CHANGED, "REFMSG_SUBANIM_STRUCTURE_CHANGED", nullptr},
        {REFMSG_REF_ADDED, "REFMSG_REF_ADDED", nullptr},
        {REFMSG_BRANCHED_HISTORY_CHANGED, "REFMSG_BRANCHED_HISTORY_CHANGED", nullptr},
        {REFMSG_NODEINSELSET_CHANGED, "REFMSG_NODEINSELSET_CHANGED", nullptr},
        {REFMSG_TEST_DEPENDENCY, "REFMSG_TEST_DEPENDENCY", nullptr},
        {REFMSG_WANT_SHOWPARAMLEVEL, "REFMSG_WANT_SHOWPARAMLEVEL", nullptr},
    };
    for (const MessageRow& row : kMessages)
        if (row.code == message) return &row;
    return nullptr;
}

namespace {

void TraceNotification(const NodeWindow& w, PartID part, RefMessage message, const char* name) {
    DebugPrint("\nNotifyRefChanged: %s %p msg:%x part:%lx\n\t%s", w.NodeRef() ? w.NodeRef()->GetName() : "",
               static_cast<void*>(w.node), message, static_cast<unsigned long>(part),
               name ? name : "*** UNKNOWN MSG***");
    if (message != REFMSG_CHANGE) return;
    for (int bit = 0; bit < 8; ++bit)
        if (part & (1u << bit)) DebugPrint(" %s", kPartNames[bit]);
}

}  // namespace

class SceneSync::Entry {
public:
    explicit Entry(SceneSync& sync) : sync_(sync) {
        if (sync_.depth_++ == 0 && sync_.stamp_ != ActivityStamp()) sync_.state_.bounds.Clear();
    }
    ~Entry() {
        if (--sync_.depth_ > 0) return;
        // Code running around this notification may move boxes once it returns.
        sync_.stamp_ = ProceduresRunning() == 0 ? ActivityStamp() : 0;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    SceneSync& sync_;
};

RefResult SceneSync::NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part, RefMessage message) {
    if (message == kSilentMessage) return REF_SUCCEED;
    const MessageRow* row = RowOf(message);
    TraceNotification(w, part, message, row ? row->name : nullptr);
    if (!w.client) return REF_SUCCEED;
    Entry entry(*this);
    const auto handler = row ? row->handler : &SceneSync::OnUnknown;
    if (handler) (this->*handler)(w, target);
    return REF_SUCCEED;
}

void SceneSync::OnTargetDeleted(NodeWindow& w, ReferenceTarget* target) {
    if (!target || target != w.NodeRef()) {
        Report(kForeignTargetDeleted);
        return;
    }
    QuilloClient& client = *w.client;
    TakeOutOfDiagram(client, state_, w);
    w.SetNodeRef(nullptr);
    // Outside a hold no record will ever name the window: it is handed over (and freed
    // once nothing refers to it) when the message loop next runs.
    if (!theHold.Holding()) state_.deferred.Queue(client, w);
}

void SceneSync::OnChange(NodeWindow& w, ReferenceTarget*) { w.InvalidateBox(true, true); }

void SceneSync::OnSelectionChange(NodeWindow& w, ReferenceTarget*) {
    QuilloClient& client = *w.client;
    // A window out of the diagram takes no part in the selection; it gets the host's
    // selection when it comes back.
    if (!client.autoSync || w.removed || !w.node || w.nodeGone) return;
    state_.journal.KeepTables(client);
    state_.journal.Keep(client, w);
    DiagramSelection(client).FollowHostSelection(w);
}

void SceneSync::OnNodeLink(NodeWindow& w, ReferenceTarget*) {
    QuilloClient& client = *w.client;
    const bool changed = ChildReconciler(client, state_).ReconcileChildren(w);
    if (changed && !client.autoArrange) client.InvalidateClient(nullptr, true);
}

void SceneSync::OnNameChange(NodeWindow& w, ReferenceTarget*) { w.client->InvalidateClient(nullptr, true); }

void SceneSync::OnUnknown(NodeWindow& w, ReferenceTarget*) { w.client->InvalidateClient(nullptr, true); }

void SceneSync::RecordCreation(QuilloClient& client, NodeWindow& w) {
    if (!theHold.Holding()) return;
    if (auto* record = new (std::nothrow) NodeCreateRestore(&state_, &client, &w)) theHold.Put(record);
}

void SceneSync::ReferenceDropped(NodeWindow& w) {
    QuilloClient* client = w.client;
    if (!client) return;
    Entry entry(*this);
    // The host is freeing the node (the window has let go of it already): the window is a
    // child gone bad for its parent.
    SyncState::ChildWentBad(w);
    state_.bounds.Left(w.parent, &w);
    // Freed at the next deferred work, outside the host's freeing of the node.
    if (w.syncMarks.recordHolds == 0) state_.deferred.Queue(*client, w);
}

void SceneSync::ClientClosing(QuilloClient& client) {
    // The client frees every window; what names them here goes first.
    state_.deferred.TakeQueued(client);
    state_.deferred.TakeScrollBars();
    state_.arrangement.Discard();
    state_.journal.Forget();
    state_.measure.reset();
    state_.hints = ReturnHints();
    state_.bounds.Clear();
}

void SceneSync::HandOverDeleted(QuilloClient& client, NodeWindow* w) {
    if (!w || !w->removed || !theHold.Holding()) return;
    if (auto* record = new (std::nothrow) NodeDeleteRestore(&state_, &client, w)) theHold.Put(record);
}

LRESULT SceneSync::OnDeferredWork(QuilloClient& client, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Entry entry(*this);
    // A hold the host has cancelled since: the diagram as it was before it.
    state_.journal.PutBack();
    for (NodeWindow* w : state_.deferred.TakeQueued(client)) {
        DebugPrint("\nKilling NodeWnd: %p", static_cast<void*>(w));
        HandOverDeleted(client, w);
        if (CanRelease(client, *w)) ReleaseNodeWindow(client, w);
    }
    if (state_.deferred.TakeScrollBars()) ViewTransform(client).UpdateScrollBars();
    // The burst is over; its sizing DC and the deferred arrangement's side tables are not
    // kept for the next.
    state_.measure.reset();
    state_.arrangement.Trim();
    state_.journal.Trim();
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace quillo
