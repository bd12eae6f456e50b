// Membership of a node window in the client's two tables, and the repaint requests for
// one box and the lines that touch it.
#include "model/NodeWindow.h"
#include "model/QuilloClient.h"

#include "layout/Truncate.h"

namespace quillo {
namespace {

int IndexIn(const Tab<NodeWindow*>& table, const NodeWindow* w) {
    for (int i = 0; i < table.Count(); ++i)
        if (table[i] == w) return i;
    return -1;
}

}  // namespace

int QuilloClient::IndexInAllNodes(const NodeWindow* w) const { return IndexIn(allNodes, w); }

int QuilloClient::IndexInSelection(const NodeWindow* w) const { return IndexIn(selection, w); }

void QuilloClient::RemoveFromDiagram(NodeWindow* w) {
    if (!w) return;
    // While the destructor frees the windows, each has already left both tables.
    if (!tearingDown) {
        int i = IndexInAllNodes(w);
        if (i >= 0) allNodes.Delete(i, 1);
        int j = IndexInSelection(w);
        if (j >= 0) selection.Delete(j, 1);
    }
    w->removed = true;
}

void NodeWindow::InvalidateBox(bool withLinks, bool erase) {
    if (!client || !client->clientWindow) return;
    RECT box{TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom)};
    InvalidateRect(client->clientWindow, &box, erase ? TRUE : FALSE);
    if (!withLinks) return;
    // The root's box and its lines are never drawn.
    if (parent && parent->node && !parent->node->IsRootNode()) InvalidateLink(parent);
    for (int i = 0; i < children.Count(); ++i) InvalidateLink(children[i]);
    if (!node) return;
    if (SceneNode* target = node->GetTarget())
        if (NodeWindow* w = client->FindNodeWindow(target)) InvalidateLink(w);
    if (SceneNode* targeting = node->GetTargetingNode())
        if (NodeWindow* w = client->FindNodeWindow(targeting)) InvalidateLink(w);
}

void NodeWindow::InvalidateLink(NodeWindow* other) {
    if (!other || !client || !client->clientWindow) return;
    const int ax = TruncateToInt(left + right) >> 1, ay = TruncateToInt(top + bottom) >> 1;
    const int bx = TruncateToInt(other->left + other->right) >> 1;
    const int by = TruncateToInt(other->top + other->bottom) >> 1;
    RECT r{(ax < bx ? ax : bx) - 10, (ay < by ? ay : by) - 10, (ax > bx ? ax : bx) + 10, (ay > by ? ay : by) + 10};
    InvalidateRect(client->clientWindow, &r, TRUE);
}

int NodeWindow::SetSelected(int mark) {
    if (orphan) return 0;
    int old = selected ? 1 : 0;
    selected = mark != 0;
    InvalidateBox(true, false);
    return old;
}

}  // namespace quillo
