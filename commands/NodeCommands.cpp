#include "commands/NodeCommands.h"

#include "base/ModalLoop.h"
#include "commands/HoldBracket.h"
#include "commands/NodeEdits.h"
#include "resources/PublishedTexts.h"
#include "selection/DiagramSelection.h"

#include <unordered_set>

namespace quillo {
namespace {

// A box whose node was deleted while a command ran is left alone.
bool InDiagram(const NodeWindow* w) { return w && !w->removed && w->NodeRef(); }

// Out of the parent and out of the group; the group flag is cleared for an orphan too,
// which Unlink leaves alone.
void Detach(NodeWindow& w) {
    Unlink(w, true);
    w.node->SetGroupMember(0);
}

}  // namespace

Tab<NodeWindow*> NodeCommands::Targets() const {
    if (!client_.Selection().Empty()) return client_.Selection().Snapshot();
    Tab<NodeWindow*> one;
    if (client_.contextNode) one.Append(client_.contextNode);
    return one;
}

template <class Edit>
void NodeCommands::EditTargets(Edit edit) {
    const Tab<NodeWindow*> targets = Targets();
    if (targets.Count() == 0) return;
    {
        // The inner scope destroys the batch before the viewports are redrawn.
        RepaintBatch batch(client_);
        for (int i = 0; i < targets.Count(); ++i)
            if (InDiagram(targets[i])) edit(*targets[i]);
    }
    DiagramSelection(client_).RedrawViewports();
}

void NodeCommands::UnlinkSelected() {
    EditTargets([](NodeWindow& w) { Unlink(w, true); });
}

void NodeCommands::HideSelected() {
    EditTargets([](NodeWindow& w) { SetHidden(w, true); });
}

void NodeCommands::UnhideSelected() {
    EditTargets([](NodeWindow& w) { SetHidden(w, false); });
}

void NodeCommands::FreezeSelected() {
    EditTargets([](NodeWindow& w) { SetFrozen(w, true); });
}

void NodeCommands::UnfreezeSelected() {
    EditTargets([](NodeWindow& w) { SetFrozen(w, false); });
}

void NodeCommands::DetachSelected() {
    RepaintBatch batch(client_);
    if (!client_.Selection().Empty()) {
        const Tab<NodeWindow*> targets = client_.Selection().Snapshot();
        // Must begin before the loop: each Unlink then finds a hold active and leaves the ending
        // to this bracket. With no outer hold, three selected boxes give one entry instead of
        // three.
        HoldBracket bracket;
        for (int i = 0; i < targets.Count(); ++i)
            if (InDiagram(targets[i])) Detach(*targets[i]);
        bracket.Accept(LABEL_UNLINK);
    } else if (InDiagram(client_.contextNode)) {
        // Unlink brackets itself here.
        Detach(*client_.contextNode);
    } else {
        return;
    }
    DiagramSelection(client_).RedrawViewports();
}

void NodeCommands::CollapseSelected() {
    if (!client_.contextNode) return;
    RepaintBatch batch(client_);
    const Tab<NodeWindow*> targets = Targets();
    for (int i = 0; i < targets.Count(); ++i) SetCollapsed(*targets[i], true);
}

void NodeCommands::ExpandSelected() {
    if (!client_.contextNode) return;
    RepaintBatch batch(client_);
    const Tab<NodeWindow*> targets = Targets();
    for (int i = 0; i < targets.Count(); ++i) SetCollapsed(*targets[i], false);
}

void NodeCommands::ShowNodeProperties() {
    if (client_.Selection().Empty()) return;
    if (client_.autoSync) {
        // The host's dialog leaves the view's frame enabled: a close meanwhile waits for it.
        ModalLoop loop;
        if (Interface* host = client_.Host()) host->RunCommand(HOST_COMMAND_NODE_PROPERTIES);
        return;
    }
    ShowMessageBox(client_.ClientWindow(), kPropertiesWarning, kWarningCaption, MB_OK);
}

void NodeCommands::LinkSelectedTo(NodeWindow* target) {
    if (!InDiagram(target) || target->selected || !target->node) return;
    // A node cannot go below itself: the target and its ancestors are left where they are.
    std::unordered_set<SceneNode*> above;
    for (SceneNode* n = target->node; n; n = n->GetParentNode()) above.insert(n);
    Tab<NodeWindow*> linking;
    const Tab<NodeWindow*> selected = client_.Selection().Snapshot();
    for (int i = 0; i < selected.Count(); ++i)
        if (NodeWindow* w = selected[i]; InDiagram(w) && w->node && !above.count(w->node)) linking.Append(w);
    if (linking.Count() == 0) return;
    bool linked = false;
    {
        HoldBracket bracket;
        for (int i = 0; i < linking.Count(); ++i)
            if (InDiagram(linking[i]) && LinkTo(*linking[i], *target, true)) linked = true;
        // A drop that linked nothing (every link refused) leaves no entry behind.
        if (linked)
            bracket.Accept(LABEL_LINK);
        else
            bracket.Cancel();
    }
    DiagramSelection(client_).RedrawViewports();
}

}  // namespace quillo
