/*
 * Each scene edit opens a HoldBracket, changes the node and closes the bracket, so alone it makes
 * its own undo entry and inside a caller's hold it joins that one. A box without a node is
 * skipped. Folding changes only the box and its client's picture.
 */
#include "commands/NodeEdits.h"

#include "commands/HoldBracket.h"
#include "model/QuilloClient.h"

namespace quillo {
namespace {

void RepaintAll(NodeWindow& w) {
    if (w.client) w.client->InvalidateClient(nullptr, true);
}

TimeValue CurrentTime(const NodeWindow& w) {
    Interface* host = w.host ? w.host : GetCOREInterface();
    return host ? host->GetCurrentTime() : 0;
}

// A linked node leaves its group: its old group no longer holds it.
void LeaveGroup(SceneNode& node) {
    if (node.IsGroupMember()) node.SetGroupMember(0);
}

}  // namespace

void SetHidden(NodeWindow& w, int hide) {
    if (!w.node) return;
    HoldBracket bracket;
    w.node->Hide(hide);
    RepaintAll(w);
    // Runs before Accept, so bracketed edits it sets off would join this entry.
    w.node->PostEdit();
    bracket.Accept(hide ? LABEL_HIDE : LABEL_UNHIDE);
}

void SetFrozen(NodeWindow& w, int freeze) {
    if (!w.node) return;
    HoldBracket bracket;
    w.node->Freeze(freeze);
    bracket.Accept(freeze ? LABEL_FREEZE : LABEL_UNFREEZE);
    RepaintAll(w);
    w.node->PostEdit();
}

void Unlink(NodeWindow& w, int notify) {
    if (w.orphan || !w.node) return;
    HoldBracket bracket;
    // Both steps share the bracket, so one undo entry covers leaving the parent and the group.
    w.node->Detach(CurrentTime(w), 1);
    LeaveGroup(*w.node);
    bracket.Accept(LABEL_UNLINK);
    if (notify) w.node->PostEdit();
}

bool LinkTo(NodeWindow& w, NodeWindow& target, int notify) {
    if (w.orphan || !w.node || !target.node) return false;
    HoldBracket bracket;
    const bool linked = target.node->AttachChild(w.node, 1) != 0;
    if (linked) {
        LeaveGroup(*w.node);
        bracket.Accept(LABEL_LINK);
    } else {
        bracket.Cancel();
    }
    // When asked for, this runs after a refused link too.
    if (notify) w.node->PostEdit();
    return linked;
}

void SetCollapsed(NodeWindow& w, int collapse) {
    const bool fold = collapse != 0;
    if (fold == w.collapsed) return;
    // Only folding needs children: a folded box that has lost them can still be unfolded.
    if (fold && w.children.Count() == 0) return;
    w.collapsed = fold;
    // What is drawn and hit below the box changed.
    if (w.client) w.client->NoteGeometryChanged();
    RepaintAll(w);
}

}  // namespace quillo
