/*
 * Applies one edit to the node of one box. The hide, freeze, unlink and link edits check that
 * there is a node, open a hold bracket, change the node and accept the bracket under the label
 * that fits. A link the host refuses cancels its bracket instead. Folding opens no bracket here
 * and goes through FoldBox.
 */
#include "commands/NodeEdits.h"

#include "commands/HoldBracket.h"
#include "model/KeptFolds.h"
#include "model/QuilloClient.h"

namespace quillo {
namespace {

void RepaintAll(NodeWindow& w) {
    if (w.client) w.client->InvalidateClient(nullptr, true);
}

TimeValue CurrentTime(const NodeWindow& w) {
    Interface* host = w.Host();
    return host ? host->GetCurrentTime() : 0;
}

// A linked node leaves its group: its old group no longer holds it.
void LeaveGroup(SceneNode& node) {
    if (node.IsGroupMember()) node.SetGroupMember(0);
}

}  // namespace

void SetHidden(NodeWindow& w, bool hide) {
    if (!w.node) return;
    HoldBracket bracket;
    w.node->Hide(hide ? 1 : 0);
    RepaintAll(w);
    w.node->PostEdit();
    bracket.Accept(hide ? LABEL_HIDE : LABEL_UNHIDE);
}

void SetFrozen(NodeWindow& w, bool freeze) {
    if (!w.node) return;
    HoldBracket bracket;
    w.node->Freeze(freeze ? 1 : 0);
    bracket.Accept(freeze ? LABEL_FREEZE : LABEL_UNFREEZE);
    RepaintAll(w);
    w.node->PostEdit();
}

void Unlink(NodeWindow& w, bool notify) {
    if (w.orphan || !w.node) return;
    HoldBracket bracket;
    w.node->Detach(CurrentTime(w), 1);
    LeaveGroup(*w.node);
    bracket.Accept(LABEL_UNLINK);
    if (notify) w.node->PostEdit();
}

bool LinkTo(NodeWindow& w, NodeWindow& target, bool notify) {
    if (w.orphan || !w.node || !target.node) return false;
    HoldBracket bracket;
    // The host's answer decides the rest: the node leaves its group only once the attach has
    // succeeded, so a refused link keeps the membership as it was.
    const bool linked = target.node->AttachChild(w.node, 1) != 0;
    if (linked) {
        LeaveGroup(*w.node);
        bracket.Accept(LABEL_LINK);
    } else {
        bracket.Cancel();
    }
    if (notify) w.node->PostEdit();
    return linked;
}

void SetCollapsed(NodeWindow& w, bool collapse) {
    // A false from FoldBox ends the call before anything is written to the node, so no fold is
    // kept that the diagram did not take.
    if (!FoldBox(w, collapse)) return;
    if (w.client && w.client->keepFolds)
        if (SceneNode* node = LiveNode(w)) WriteKeptFold(*node, collapse);
}

}  // namespace quillo
