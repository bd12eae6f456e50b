// The scene edits of one node window's node, each in its own undo bracket (Hide, Freeze,
// Unlink, Link), and folding a box (diagram only, no undo).
#pragma once

#include "model/NodeWindow.h"

namespace quillo {

// Undo labels.
constexpr const char* LABEL_HIDE = "QV Hide";
constexpr const char* LABEL_UNHIDE = "QV Unhide";
constexpr const char* LABEL_FREEZE = "QV Freeze";
constexpr const char* LABEL_UNFREEZE = "QV Unfreeze";
constexpr const char* LABEL_UNLINK = "QV Unlink";
constexpr const char* LABEL_LINK = "QV Link";

void SetHidden(NodeWindow& w, bool hide);
void SetFrozen(NodeWindow& w, bool freeze);
// Nothing for an orphan; otherwise the node goes to the scene's root and leaves its group.
// With notify the node tells its dependents it was edited.
void Unlink(NodeWindow& w, bool notify);
// Asks the target's node to adopt w's node (nothing for an orphan w). True when the host
// linked it; a refused link (the target lies below w's node) changes nothing and makes no
// undo entry.
bool LinkTo(NodeWindow& w, NodeWindow& target, bool notify);
// Folds or unfolds the box's subtree; a box without children is never folded.
void SetCollapsed(NodeWindow& w, bool collapse);

}  // namespace quillo
