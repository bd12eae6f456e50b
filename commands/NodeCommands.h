// NodeCommands: the node edits applied to the diagram's selection, in table order, or to
// the box the context menu was opened on when nothing is selected. Each command works on
// a copy of the selection: with AutoSync the host may deselect (and so unlist) a node the
// command has just edited, and every box selected when the command began is still edited.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class NodeCommands {
public:
    explicit NodeCommands(QuilloClient& client) : client_(client) {}

    // One undo entry per node.
    void UnlinkSelected();
    void HideSelected();
    void UnhideSelected();
    void FreezeSelected();
    void UnfreezeSelected();
    // Unlinks and takes every node out of its group as one undo entry.
    void DetachSelected();
    // Only from the context menu; the diagram only, no undo.
    void CollapseSelected();
    void ExpandSelected();
    // The host's node properties for the host's selection, which only AutoSync keeps equal
    // to the diagram's; without it a warning says so.
    void ShowNodeProperties();
    // The link tool's drop on target: every selected node becomes its child, as one undo
    // entry; nothing when the target is selected or none. A selected node that the target
    // lies below would make a cycle: it is left out, and with nothing left no hold is begun.
    void LinkSelectedTo(NodeWindow* target);

private:
    // The boxes a command edits: a copy of the selection, else the context box, else none.
    Tab<NodeWindow*> Targets() const;
    template <class Edit>
    void EditTargets(Edit edit);

    QuilloClient& client_;
};

}  // namespace quillo
