#include "sync/AutoArrange.h"

#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"

namespace quillo {
namespace {

bool IsRootWindow(const NodeWindow* w) { return w && w->IsRootBox(); }

}  // namespace

void AutoArrange::ApplyCreateArrange(NodeWindow* p) { Apply(client_.createArrange, p, false); }

void AutoArrange::ApplyLinkArrange(NodeWindow* p) { Apply(client_.linkArrange, p, true); }

bool AutoArrange::Defers(int code, const NodeWindow* parent) const {
    return state_.shortcuts && code == ARRANGE_PARENT && parent;
}

void AutoArrange::Apply(int code, NodeWindow* p, bool linking) {
    if (!p) return;
    NodeWindow* q = p->parent;
    KeepWhatMoves(code, p);
    if (Defers(code, q)) {
        state_.arrangement.ArrangeWith(client_, *p);
        // The entries of q's tree are made again when the moves are made (owed or not); the
        // box has taken its parent's box meanwhile, which those above count already.
        state_.bounds.Placed(q, p);
        client_.InvalidateClient(nullptr, true);
        state_.deferred.ScrollBarsChanged(client_);
        return;
    }
    state_.arrangement.Pay();
    switch (code) {
        case ARRANGE_NODE:
            // Linked to the scene root (an unlink), the box stays where it is.
            if (!linking || (q && !IsRootWindow(q))) PlaceBesideParent(p);
            break;
        case ARRANGE_PARENT:
            if (q) {
                p->TakeParentBox();
                ArrangeSubtree(q);
            }
            break;
        case ARRANGE_TREE: {
            if (q) p->TakeParentBox();
            NodeWindow* top = FindTopBox(p);
            if (top)
                ArrangeSubtree(top);
            else
                state_.bounds.Invalidate(p);
            break;
        }
        case ARRANGE_ALL:
            ArrangeAll();
            break;
        default:
            break;
    }
}

void AutoArrange::KeepWhatMoves(int code, NodeWindow* p) {
    ViewJournal& journal = state_.journal;
    NodeWindow* q = p->parent;
    journal.Keep(client_, *p);
    switch (code) {
        case ARRANGE_PARENT:
            if (q) journal.KeepSubtree(client_, *q);
            break;
        case ARRANGE_TREE:
            if (NodeWindow* top = FindTopBox(p)) journal.KeepSubtree(client_, *top);
            break;
        case ARRANGE_ALL:
            if (NodeWindow* root = client_.RootWindow()) journal.KeepSubtree(client_, *root);
            break;
        default:
            break;
    }
}

NodeWindow* AutoArrange::FindTopBox(NodeWindow* p) {
    if (!p) return nullptr;
    if (IsRootWindow(p)) return p;
    // Climbs until the window above is the root's: for root > A > B > C, a start at C gives A.
    for (NodeWindow* b = p;; b = b->parent) {
        NodeWindow* up = b->parent;
        if (!up) return nullptr;
        if (IsRootWindow(up)) return b;
    }
}

Bounds AutoArrange::ParentSubtreeBounds(NodeWindow* parent) {
    if (state_.shortcuts) return state_.bounds.Of(parent);
    Bounds b;
    ViewTransform::SubtreeBounds(parent, b, true);
    return b;
}

void AutoArrange::PlaceBesideParent(NodeWindow* box) {
    if (!box || !box->parent) return;
    state_.arrangement.Pay();
    state_.journal.Keep(client_, *box);
    NodeWindow* parent = box->parent;
    // Counted where it stands (a box adopted by its parent), it leaves the parent's bounds
    // for the place it is given.
    state_.bounds.Withdraw(parent, box);
    box->TakeParentBox();
    // Its entry told of where it was; recomputed once it is placed.
    state_.bounds.Forget(box);
    // A box bringing children of its own adds their boxes to the parent's subtree.
    if (box->children.Count() > 0) state_.bounds.Invalidate(parent);
    TreeLayout(client_).PlaceBesideBounds(box, ParentSubtreeBounds(parent),
                                          state_.shortcuts ? state_.Measure(client_) : nullptr);
    state_.bounds.Placed(parent, box);
    state_.deferred.ScrollBarsChanged(client_);
}

void AutoArrange::ArrangeSubtree(NodeWindow* top) {
    TreeLayout(client_).ArrangeSubtree(top, false);
    Arranged(top);
}

void AutoArrange::Arranged(NodeWindow* top) {
    // The root's subtree is everything: dropping every entry at once costs no walk.
    if (IsRootWindow(top))
        state_.bounds.Clear();
    else
        state_.bounds.Rearranged(top);
    client_.InvalidateClient(nullptr, true);
    state_.deferred.ScrollBarsChanged(client_);
}

void AutoArrange::ArrangeAll() {
    state_.arrangement.Pay();
    TreeLayout(client_).ArrangeAll(false, false);
    state_.bounds.Clear();
    client_.InvalidateClient(nullptr, true);
    state_.deferred.ScrollBarsChanged(client_);
}

}  // namespace quillo
