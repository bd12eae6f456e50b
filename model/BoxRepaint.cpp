// Repaint requests for one box and the lines that touch it, and the selected mark.
#include "model/NodeWindow.h"
#include "model/QuilloClient.h"

#include "base/Truncate.h"

namespace quillo {

void NodeWindow::InvalidateBox(bool withLinks, bool erase) {
    HWND window = client ? client->ClientWindow() : nullptr;
    // Nothing to add to a repaint of everything (a burst of changes costs no lookups).
    if (!window) return;
    if (client->RepaintCovers(erase || withLinks)) {
        client->NoteLookChanged();
        return;
    }
    const RECT rect{TruncateToInt(box_->left), TruncateToInt(box_->top), TruncateToInt(box_->right),
                    TruncateToInt(box_->bottom)};
    client->InvalidateClient(&rect, erase);
    // The marks drawn around the box go and come with it.
    if (client->FocusBox() == this || client->FoundBox() == this) client->InvalidateMarks(this);
    if (!withLinks) return;
    if (HasParentLine()) InvalidateLink(parent);
    for (int i = 0; i < children.Count(); ++i) InvalidateLink(children[i]);
    if (!node) return;
    if (SceneNode* target = node->GetTarget())
        if (NodeWindow* w = client->FindNodeWindow(target)) InvalidateLink(w);
    if (SceneNode* targeting = node->GetTargetingNode())
        if (NodeWindow* w = client->FindNodeWindow(targeting)) InvalidateLink(w);
}

void NodeWindow::InvalidateLink(NodeWindow* other) {
    if (!other || !client || !client->ClientWindow()) return;
    // Whole-pixel centres, halved by a shift.
    const quillo::Box& a = *box_;
    const quillo::Box& b = *other->box_;
    const int ax = TruncateToInt(a.left + a.right) >> 1, ay = TruncateToInt(a.top + a.bottom) >> 1;
    const int bx = TruncateToInt(b.left + b.right) >> 1, by = TruncateToInt(b.top + b.bottom) >> 1;
    const int reach = kLineRepaintReach;
    RECT r{(ax < bx ? ax : bx) - reach, (ay < by ? ay : by) - reach, (ax > bx ? ax : bx) + reach,
           (ay > by ? ay : by) + reach};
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
