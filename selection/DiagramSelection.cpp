#include "selection/DiagramSelection.h"

namespace quillo {

void DiagramSelection::AddToSelection(NodeWindow* w, bool push) {
    if (!w) return;
    // Orphans stay out of the table: their mark cannot be set, so a later call would list
    // them again.
    if (!w->selected && client_.IsShown(*w)) client_.ListSelected(w);
    if (push && w->node && !w->node->Selected()) PushSelection(client_.Selection(), 1);
}

void DiagramSelection::RemoveFromSelection(NodeWindow* w, bool hostToo) {
    if (!w) return;
    client_.UnlistSelected(w);
    if (hostToo && w->node && w->node->Selected()) HostDeselectNode(w, true);
}

void DiagramSelection::ClearSelection(bool invalidate) {
    client_.UnlistAllSelected();
    if (invalidate)
        if (HWND window = client_.ClientWindow()) InvalidateRect(window, nullptr, FALSE);
}

void DiagramSelection::PushSelection(const NodeList& windows, int flag) {
    Interface* host = client_.Host();
    if (!host) return;
    NodeTab nodes;
    for (int i = 0; i < windows.Count(); ++i)
        if (windows[i] && windows[i]->node) nodes.Append(windows[i]->node);
    host->SelectNodes(&nodes, 1, flag);
}

void DiagramSelection::HostDeselectNode(NodeWindow* w, bool redraw) {
    Interface* host = client_.Host();
    if (!host || !w || !w->node || !w->node->Selected()) return;
    host->DeselectNode(w->node, 0);
    if (redraw) RedrawViewports();
}

void DiagramSelection::RedrawViewports() {
    if (Interface* host = client_.Host()) host->RedrawViewports(host->GetCurrentTime(), REDRAW_NORMAL, nullptr);
}

}  // namespace quillo
