#include "selection/DiagramSelection.h"

#include <vector>

namespace quillo {
namespace {

// Which entries of allNodes are drawn, by their index: the boxes reached from the root's
// without passing below a collapsed box (those keep their places under it, unseen). The
// root's own box and orphans, which are in no children table, are not.
std::vector<bool> DrawnBoxes(const QuilloClient& client) {
    const NodeList& all = client.AllNodes();
    std::vector<bool> drawn(static_cast<size_t>(all.Count()), false);
    const NodeWindow* root = client.RootWindow();
    if (!root || root->collapsed) return drawn;
    std::vector<const NodeWindow*> stack;
    for (int i = 0; i < root->children.Count(); ++i) stack.push_back(root->children[i]);
    while (!stack.empty()) {
        const NodeWindow* w = stack.back();
        stack.pop_back();
        if (!w || w->removed) continue;
        const int at = client.IndexInAllNodes(w);
        if (at >= 0) drawn[static_cast<size_t>(at)] = true;
        if (!w->collapsed)
            for (int i = 0; i < w->children.Count(); ++i) stack.push_back(w->children[i]);
    }
    return drawn;
}

// The scene nodes of a table of node windows, in its order, asked to be selected (1) or
// deselected (0) in the host.
template <class Windows>
void AskHostToSelect(Interface* host, const Windows& windows, int select, int flag) {
    if (!host) return;
    NodeTab nodes;
    if (windows.Count() > 0 && !nodes.SetCount(windows.Count())) return;
    int used = 0;
    for (int i = 0; i < windows.Count(); ++i)
        if (NodeWindow* w = windows[i]; w && w->node) nodes[used++] = w->node;
    nodes.SetCount(used);
    host->SelectNodes(&nodes, select, flag);
}

}  // namespace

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

void DiagramSelection::SelectAll() {
    RepaintBatch batch(client_);
    const NodeList& all = client_.AllNodes();
    for (int i = all.Count() - 1; i >= 1; --i) AddToSelection(all[i], false);
    if (client_.autoSync) PushSelection(client_.Selection(), 1);
}

void DiagramSelection::SelectNone(bool invalidate) {
    // With AutoSync the diagram empties as the host reports each node deselected.
    if (client_.autoSync) {
        RepaintBatch batch(client_);
        HostClearSelection(invalidate ? 1 : 0);
        return;
    }
    ClearSelection(invalidate);
}

void DiagramSelection::ClearSelection(bool invalidate) {
    RepaintBatch batch(client_);
    client_.UnlistAllSelected();
    if (invalidate) client_.InvalidateClient(nullptr, false);
}

void DiagramSelection::InvertSelection(int flag) {
    RepaintBatch batch(client_);
    const NodeList& all = client_.AllNodes();
    for (int i = all.Count() - 1; i >= 1; --i) {
        NodeWindow* w = all[i];
        if (w->selected)
            RemoveFromSelection(w, false);
        else
            AddToSelection(w, false);
    }
    // Nodes whose boxes left the selection stay selected in the host.
    if (client_.autoSync) PushSelection(client_.Selection(), flag);
}

bool DiagramSelection::SelectRegion(const RECT& region) {
    RepaintBatch batch(client_);
    const RegionMode mode = client_.crossingSelect ? RegionMode::Crossing : RegionMode::Window;
    bool any = false;
    const NodeList& all = client_.AllNodes();
    const std::vector<bool> drawn = DrawnBoxes(client_);
    for (int i = all.Count() - 1; i >= 1; --i) {
        NodeWindow* w = all[i];
        if (!drawn[static_cast<size_t>(i)] || !w->InRegion(region, mode) || !client_.IsShown(*w)) continue;
        AddToSelection(w, false);
        any = true;
    }
    if (client_.autoSync) PushSelection(client_.Selection(), 1);
    return any;
}

bool DiagramSelection::DeselectRegion(const RECT& region) {
    RepaintBatch batch(client_);
    const RegionMode mode = client_.crossingSelect ? RegionMode::Crossing : RegionMode::Window;
    // Every qualifying box, selected or not: the host deselects them all.
    Tab<NodeWindow*> qualifying;
    const NodeList& all = client_.AllNodes();
    const std::vector<bool> drawn = DrawnBoxes(client_);
    for (int i = all.Count() - 1; i >= 0; --i) {
        NodeWindow* w = all[i];
        if (!drawn[static_cast<size_t>(i)] || !w->InRegion(region, mode) || !client_.IsShown(*w)) continue;
        RemoveFromSelection(w, false);
        qualifying.Append(w);
    }
    if (client_.autoSync) PushDeselection(qualifying, 1);
    return qualifying.Count() > 0;
}

void DiagramSelection::SelectAsClick(NodeWindow* w, bool adding) {
    if (!w) return;
    if (adding) {
        AddToSelection(w, client_.autoSync);
        return;
    }
    SelectNone(false);
    AddToSelection(w, client_.autoSync);
    if (client_.autoSync) RedrawViewports();
}

void DiagramSelection::SelectBoxes(const Tab<NodeWindow*>& boxes, bool withDescendants, bool adding) {
    // The boxes first, then what lies below them, each once; a box that was a descendant of
    // an earlier one is simply already selected.
    std::vector<NodeWindow*> chosen;
    for (int i = 0; i < boxes.Count(); ++i) {
        NodeWindow* b = boxes[i];
        if (!b || b->removed || b->IsRootBox()) continue;
        chosen.push_back(b);
    }
    if (withDescendants) {
        const size_t subjects = chosen.size();
        std::vector<NodeWindow*> stack;
        for (size_t s = 0; s < subjects; ++s) {
            if (chosen[s]->collapsed) continue;
            for (int i = chosen[s]->children.Count() - 1; i >= 0; --i) stack.push_back(chosen[s]->children[i]);
            while (!stack.empty()) {
                NodeWindow* w = stack.back();
                stack.pop_back();
                if (!w || w->removed) continue;
                chosen.push_back(w);
                if (!w->collapsed)
                    for (int i = w->children.Count() - 1; i >= 0; --i) stack.push_back(w->children[i]);
            }
        }
    }
    RepaintBatch batch(client_);
    if (!adding) SelectNone(false);
    for (NodeWindow* w : chosen) AddToSelection(w, false);
    if (client_.autoSync) {
        PushSelection(client_.Selection(), 1);
        RedrawViewports();
    }
}

void DiagramSelection::PushSelection(const NodeList& windows, int flag) {
    AskHostToSelect(client_.Host(), windows, 1, flag);
}

void DiagramSelection::PushDeselection(const Tab<NodeWindow*>& windows, int flag) {
    AskHostToSelect(client_.Host(), windows, 0, flag);
}

void DiagramSelection::HostClearSelection(int flag) {
    if (Interface* host = client_.Host()) host->ClearNodeSelection(flag);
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

bool DiagramSelection::SetAutoSync(int keep, bool on) {
    const bool old = client_.autoSync;
    client_.autoSync = on;
    if (!on) return old;
    // Off while switching: the notifications the requests below cause are not followed.
    client_.autoSync = false;
    RepaintBatch batch(client_);
    if (keep != KEEP_HOST_SELECTION) {
        HostClearSelection(1);
        PushSelection(client_.Selection(), 1);
    } else {
        ClearSelection(true);
        PullHostSelection();
    }
    client_.autoSync = true;
    return old;
}

void DiagramSelection::PullHostSelection() {
    RepaintBatch batch(client_);
    // The category filter is not asked: the host's selection is taken as it is.
    const NodeList& all = client_.AllNodes();
    for (int i = 0; i < all.Count(); ++i) {
        NodeWindow* w = all[i];
        if (w->node && w->node->Selected()) client_.ListSelected(w);
    }
}

void DiagramSelection::FollowHostSelection(NodeWindow& w) {
    if (!client_.autoSync || !w.node) return;
    // The host tells node after node; their repaints are made as one.
    DeferRepaints(client_);
    if (w.node->Selected())
        AddToSelection(&w, false);
    else
        RemoveFromSelection(&w, false);
}

}  // namespace quillo
