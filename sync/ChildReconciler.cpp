#include "sync/ChildReconciler.h"

#include "base/Assertions.h"
#include "model/KeptFolds.h"
#include "sync/AutoArrange.h"
#include "sync/DiagramMembership.h"

namespace quillo {

bool ChildReconciler::ReconcileChildren(NodeWindow& w) {
    SceneNode* node = LiveNode(w);
    if (!node) return false;
    const int count = node->NumberOfChildren();
    const int m = w.children.Count();
    bool changed = false;
    if (count > m)
        changed = Grow(w, node, count);
    else if (count < m)
        changed = Shrink(w, node, count);
    else if (w.syncMarks.pendingDrop)
        w.syncMarks.childrenMirrored = false;  // a child went bad, yet the count is the same
    w.syncMarks.pendingDrop = 0;
    return changed;
}

// ---------------------------------------------------------------- growing

bool ChildReconciler::Grow(NodeWindow& w, SceneNode* node, int count) {
    const int m = w.children.Count();
    if (count - m != 1) Report(kGrewByMoreThanOne);
    // Mirrored, with nothing reported bad and one child more: exactly one child of the
    // node is not linked here, and whichever way it is found, the scan would act on it
    // alone (a returning window lets the scan go on, past children all linked here).
    const bool oneMissing = w.syncMarks.childrenMirrored && !w.syncMarks.pendingDrop && count == m + 1;
    if (state_.shortcuts && oneMissing) {
        if (SceneNode* child = MissingChild(w, node, count)) {
            bool changed = false;
            AttachChild(w, child, changed);
            return true;
        }
    }
    const bool changed = ScanToGrow(w, node, count);
    w.syncMarks.childrenMirrored = oneMissing || Mirrors(w, node, node->NumberOfChildren());
    return changed;
}

bool ChildReconciler::ScanToGrow(NodeWindow& w, SceneNode* node, int count) {
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        SceneNode* child = node->GetChildNode(i);
        if (child && AttachChild(w, child, changed)) return true;
    }
    return changed;
}

bool ChildReconciler::IsLinkedChild(const NodeWindow& w, SceneNode* child) const {
    const NodeWindow* sw = client_.FindNodeWindow(child);
    return sw && !sw->removed && sw->parent == &w;
}

SceneNode* ChildReconciler::MissingChild(NodeWindow& w, SceneNode* node, int count) {
    // A new node is added last; an undone move or deletion puts a node back where it was,
    // its window the latest orphan or the latest out of the diagram.
    SceneNode* last = node->GetChildNode(count - 1);
    if (last && !IsLinkedChild(w, last)) return last;
    for (NodeWindow* candidate : {state_.hints.LatestOrphan(client_), state_.hints.LatestRemoved(client_)}) {
        SceneNode* n = candidate ? LiveNode(*candidate) : nullptr;
        if (n && n->GetParentNode() == node && !IsLinkedChild(w, n)) return n;
    }
    return nullptr;
}

bool ChildReconciler::AttachChild(NodeWindow& w, SceneNode* child, bool& changed) {
    NodeWindow* sw = client_.FindNodeWindow(child);
    if (!sw) {
        AttachNew(w, child);
        return true;
    }
    if (sw->removed) {
        AttachReturning(w, *sw);
        changed = true;
        return false;
    }
    if (sw->parent == &w) return false;
    AttachAdopted(w, *sw);
    return true;
}

void ChildReconciler::AppendOnce(NodeWindow& w, NodeWindow& sw) {
    // Listed nowhere (the usual case: dropped by its old parent) it is appended at once;
    // otherwise this table is searched.
    if (sw.childListings <= 0 || !w.children.Contains(&sw)) w.children.Append(&sw);
    PayOwedFold(w);
}

void ChildReconciler::AttachNew(NodeWindow& w, SceneNode* child) {
    state_.arrangement.Pay();
    state_.journal.Keep(client_, w);
    NodeWindow* sw = client_.CreateNodeWindow(child, &w);
    if (!sw) {
        w.syncMarks.childrenMirrored = false;
        return;
    }
    state_.journal.Created(client_, *sw);
    w.children.Append(sw);
    PayOwedFold(w);
    sw->syncMarks.childrenMirrored = child->NumberOfChildren() == 0;
    // A code that moves nothing leaves the new box where it was made: the parent's
    // bounds take it in.
    if (!AutoArrange::Moves(client_.createArrange)) state_.bounds.Joined(&w, sw);
    AutoArrange(client_, state_).ApplyCreateArrange(sw);
    sw->InvalidateBox(true, true);
}

void ChildReconciler::AttachReturning(NodeWindow& w, NodeWindow& sw) {
    state_.arrangement.Pay();
    state_.journal.Keep(client_, w);
    state_.journal.Keep(client_, sw);
    // Linked before it rejoins the diagram, so the selection takes it (an orphan's mark
    // cannot be set).
    sw.parent = &w;
    sw.orphan = false;
    ReturnToDiagram(client_, state_, sw);
    if (!sw.NodeRef()) sw.SetNodeRef(sw.node);
    AppendOnce(w, sw);
    // What it holds now is not known; its own next link change looks at every child.
    sw.syncMarks.childrenMirrored = false;
    if (client_.autoArrange) {
        AutoArrange(client_, state_).PlaceBesideParent(&sw);
    } else {
        state_.bounds.Joined(&w, &sw);
    }
    sw.InvalidateBox(true, true);
}

void ChildReconciler::AttachAdopted(NodeWindow& w, NodeWindow& sw) {
    // Its subtree may be laid out where it goes.
    state_.journal.Keep(client_, w);
    state_.journal.KeepSubtree(client_, sw);
    if (AutoArrange(client_, state_).DefersLink(&w)) {
        state_.arrangement.BeforeLinkChange(sw);
        state_.arrangement.BeforeTableChange(w, true);
    } else {
        state_.arrangement.Pay();
    }
    // The old parent's table keeps the entry until its own notification, and counts the
    // subtree until then.
    if (NodeWindow* old = sw.parent) {
        SyncState::ChildWentBad(sw);
        state_.bounds.Left(old, &sw);
    }
    sw.parent = &w;
    sw.orphan = false;
    if (!sw.NodeRef()) {
        Report(kAdoptedWithoutReference);
        sw.SetNodeRef(sw.node);
    }
    AppendOnce(w, sw);
    state_.hints.Adopted(sw);
    // The subtree joins the new parent's where it stands; the link arrangement that follows
    // takes it out again if it moves it (AutoArrange::PlaceBesideParent, Rearranged).
    state_.bounds.Joined(&w, &sw);
    AutoArrange(client_, state_).ApplyLinkArrange(&sw);
    sw.InvalidateBox(true, true);
}

// ---------------------------------------------------------------- shrinking

bool ChildReconciler::Drops(const NodeWindow& w, const NodeWindow* c) {
    // A child deleted or freed is dropped without asking the host about it.
    if (!c || !c->node || !c->NodeRef() || c->removed || c->nodeGone) return true;
    return c->node->GetParentNode() != w.node;
}

bool ChildReconciler::Shrink(NodeWindow& w, SceneNode* node, int count) {
    const int m = w.children.Count();
    if (m - count != 1) Report(kShrankByMoreThanOne);
    const bool oneLess = w.syncMarks.childrenMirrored && count == m - 1;
    if (state_.shortcuts && oneLess && w.syncMarks.pendingDrop) {
        NodeWindow* bad = client_.Handles().Resolve(w.syncMarks.pendingDrop);
        // Every other entry is a linked child still, so the scan would stop here too.
        if (bad && Drops(w, bad) && w.children.Contains(bad)) {
            DropChild(w, bad);
            return true;
        }
    }
    // Mirrored with nothing reported, one child has moved away: the scan would find it,
    // and so does a look at the windows adopted last (an undo moving them back).
    if (state_.shortcuts && oneLess && !w.syncMarks.pendingDrop) {
        NodeWindow* moved =
            state_.hints.LatestAdoptedBy(client_, w, [&w](const NodeWindow& c) { return Drops(w, &c); });
        if (moved && w.children.Contains(moved)) {
            DropChild(w, moved);
            return true;
        }
    }
    const bool changed = ScanToShrink(w, node);
    w.syncMarks.childrenMirrored = (oneLess && !w.syncMarks.pendingDrop) || Mirrors(w, node, node->NumberOfChildren());
    return changed;
}

bool ChildReconciler::ScanToShrink(NodeWindow& w, SceneNode*) {
    for (int i = 0; i < w.children.Count(); ++i) {
        NodeWindow* c = w.children[i];
        if (!Drops(w, c)) continue;
        DropChild(w, c, i);
        return true;
    }
    return false;
}

void ChildReconciler::DropChild(NodeWindow& w, NodeWindow* c, int index) {
    state_.journal.Keep(client_, w);
    if (c) state_.journal.Keep(client_, *c);
    state_.arrangement.BeforeTableChange(w, false);
    if (c) state_.arrangement.BeforeLinkChange(*c);
    // Still linked here, its box and line are repainted away before the link goes.
    if (c && c->parent == &w && !c->removed) c->InvalidateBox(true, true);
    if (index >= 0)
        w.children.RemoveAt(index);
    else
        w.children.Remove(c);
    state_.bounds.Left(&w, c);
    // Adopted already by the new parent, it stays linked there.
    if (c && c->parent == &w) {
        c->parent = nullptr;
        c->orphan = true;
        state_.hints.Orphaned(*c);
    }
}

// ---------------------------------------------------------------- the mirror check

bool ChildReconciler::Mirrors(const NodeWindow& w, SceneNode* node, int count) {
    if (w.children.Count() != count) return false;
    for (int i = 0; i < count; ++i) {
        const NodeWindow* c = w.children[i];
        if (!c || c->parent != &w || c->childListings != 1 || Drops(w, c)) return false;
    }
    return node != nullptr;
}

}  // namespace quillo
