#include "commands/GroupCommands.h"

#include "base/ModalLoop.h"
#include "selection/DiagramSelection.h"

namespace quillo {

NodeTab GroupCommands::CommandNodes() const {
    NodeTab nodes;
    const NodeList& selection = client_.Selection();
    for (int i = 0; i < selection.Count(); ++i)
        if (SceneNode* node = selection[i]->node) nodes.Append(node);
    // A context box whose node has been deleted has no node to hand on.
    const NodeWindow* context = client_.contextNode;
    if (selection.Empty() && context && !context->removed && context->NodeRef()) nodes.Append(context->NodeRef());
    return nodes;
}

template <class HostCall>
void GroupCommands::Run(HostCall call) {
    Interface* host = client_.Host();
    if (!host) return;
    NodeTab nodes = CommandNodes();
    // The host may ask for the group's name in a box of its own, while the view's frame
    // stays enabled: a close meanwhile waits for this command.
    ModalLoop loop;
    if (nodes.Count() > 0) call(*host, &nodes);
    // Also when nothing was asked of the host.
    DiagramSelection(client_).RedrawViewports();
}

void GroupCommands::GroupSelected() {
    Run([](Interface& host, NodeTab* nodes) { host.GroupNodes(nodes, nullptr, 1); });
}

void GroupCommands::UngroupSelected() {
    Run([](Interface& host, NodeTab* nodes) { host.UngroupNodes(nodes); });
}

void GroupCommands::OpenSelected() {
    Run([](Interface& host, NodeTab* nodes) { host.OpenGroup(nodes, 1); });
}

void GroupCommands::CloseSelected() {
    Run([](Interface& host, NodeTab* nodes) { host.CloseGroup(nodes, 1); });
}

void GroupCommands::ExplodeSelected() {
    Run([](Interface& host, NodeTab* nodes) { host.ExplodeNodes(nodes); });
}

}  // namespace quillo
