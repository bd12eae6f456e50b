// Repaint requests for one box and the lines that touch it, and the selected mark.
#include "model/NodeWindow.h"
#include "model/QuilloClient.h"

#include "base/Truncate.h"

namespace quillo {

void NodeWindow::InvalidateBox(bool withLinks, bool erase) {
    HWND window = client ? client->ClientWindow() : nullptr;
    // Nothing to add to a repaint of everything (a burst of changes costs no lookups).
    if (!window || client->RepaintCovers(erase || withLinks)) return;
    RECT box{TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom)};
    client->InvalidateClient(&box, erase);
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
    if (!other || !client || !client->ClientWindow()) return;
    const int ax = TruncateToInt(left + right) >> 1, ay = TruncateToInt(top + bottom) >> 1;
    const int bx = TruncateToInt(other->left + other->right) >> 1;
    const int by = TruncateToInt(other->top + other->bottom) >> 1;
    RECT r{(ax < bx ? ax : bx) - 10, (ay < by ? ay : by) - 10, (ax > bx ? ax : bx) + 10, (ay > by ? ay : by) + 10};
    client->InvalidateClient(&r, true);
}

int NodeWindow::SetSelected(int mark) {
    if (orphan) return 0;
    int old = selected ? 1 : 0;
    selected = mark != 0;
    InvalidateBox(true, false);
    return old;
}

}  // namespace quillo
