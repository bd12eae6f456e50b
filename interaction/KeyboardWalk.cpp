/*
 * Turns a walk step into a box and moves the focus there. WalkTarget only looks up the neighbour,
 * through FirstChild or Sibling, or takes the parent directly. WalkFocus then applies the result.
 * Boxes marked removed are passed over among children and siblings.
 */
#include "interaction/KeyboardWalk.h"

#include "model/RepaintBatch.h"
#include "render/BoxInView.h"

namespace quillo {
namespace {

bool Walkable(const NodeWindow* w) { return w && !w->removed; }

NodeWindow* FirstChild(const NodeWindow& w) {
    if (w.collapsed) return nullptr;
    for (int i = 0; i < w.children.Count(); ++i)
        if (Walkable(w.children[i])) return w.children[i];
    return nullptr;
}

// The search does not wrap round: from index 2, direction -1 tries 1, then 0, then gives null.
NodeWindow* Sibling(const NodeWindow& w, int direction) {
    const NodeWindow* parent = w.parent;
    if (!parent) return nullptr;
    const int at = parent->children.IndexOf(&w);
    if (at < 0) return nullptr;
    for (int i = at + direction; i >= 0 && i < parent->children.Count(); i += direction)
        if (Walkable(parent->children[i])) return parent->children[i];
    return nullptr;
}

}  // namespace

NodeWindow* WalkTarget(const QuilloClient& client, const NodeWindow* box, WalkStep step) {
    NodeWindow* root = client.RootWindow();
    if (!box) return root ? FirstChild(*root) : nullptr;
    switch (step) {
        case WalkStep::FirstChild:
            return FirstChild(*box);
        case WalkStep::Parent:
            // A top-level box's parent is the root's box, so Up stops there.
            return box->parent != root ? box->parent : nullptr;
        case WalkStep::NextSibling:
            return Sibling(*box, 1);
        case WalkStep::PreviousSibling:
            return Sibling(*box, -1);
    }
    return nullptr;
}

bool WalkFocus(QuilloClient& client, WalkStep step) {
    NodeWindow* to = WalkTarget(client, client.FocusBox(), step);
    // Leaving here keeps the old focus and asks for no repaint.
    if (!to || to->IsRootBox()) return false;
    // The old box's and the new one's repaints asked of the window at once.
    RepaintBatch repaints(client);
    client.SetFocusBox(to);
    BringIntoView(client, *to);
    return true;
}

}  // namespace quillo
