// The diagram's selection table: adding and removing one box, clearing, and the requests
// that pass the selection on to the host.
#include "model/QuilloClient.h"

namespace quillo {

void QuilloClient::AddToSelection(NodeWindow* w, bool push) {
    if (!w) return;
    // An orphan's mark cannot be set, so listing it would let a later call list it again;
    // orphans stay out of the table until they are linked.
    if (!w->selected && !w->orphan && (w->NodeCategory() & static_cast<int>(filterMask)) != 0) {
        selection.Append(w);
        w->SetSelected(1);
    }
    if (push && w->node && !w->node->Selected()) PushSelection(selection, 1);
}

void QuilloClient::RemoveFromSelection(NodeWindow* w, bool hostToo) {
    if (!w) return;
    if (w->selected) {
        int i = IndexInSelection(w);
        if (i >= 0) {
            selection.Delete(i, 1);
            w->SetSelected(0);
        }
    }
    if (hostToo && w->node && w->node->Selected()) HostDeselectNode(w, true);
}

void QuilloClient::ClearSelection(bool invalidate) {
    for (int i = 0; i < selection.Count(); ++i) selection[i]->SetSelected(0);
    selection.ZeroCount();
    if (invalidate && clientWindow) InvalidateRect(clientWindow, nullptr, FALSE);
}

void QuilloClient::PushSelection(Tab<NodeWindow*>& windows, int flag) {
    if (!host) return;
    NodeTab nodes;
    for (int i = 0; i < windows.Count(); ++i)
        if (windows[i] && windows[i]->node) nodes.Append(windows[i]->node);
    host->SelectNodes(&nodes, 1, flag);
}

void QuilloClient::HostDeselectNode(NodeWindow* w, bool redraw) {
    if (!host || !w || !w->node || !w->node->Selected()) return;
    host->DeselectNode(w->node, 0);
    if (redraw) RedrawViewports();
}

void QuilloClient::RedrawViewports() {
    if (host) host->RedrawViewports(host->GetCurrentTime(), REDRAW_NORMAL, nullptr);
}

}  // namespace quillo
