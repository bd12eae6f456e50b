// The menus' scene edits.
#include "commands/SceneEdits.h"

#include "windows/Dialogs.h"
#include "windows/OperationProgress.h"
#include "hostcore/Undo.h"

#include <cstdio>
#include <memory>
#include <unordered_set>

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

namespace scenehost {

namespace {

// One undo entry for everything done while it lives; cancelled unless accepted.
class HoldScope {
public:
    // Opens the hold at once, so checks and dialogs that may end a command early belong before the
    // HoldScope, not after it.
    HoldScope() { theHold.Begin(); }
    // Not copyable: two objects would each end the one hold that was begun.
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;
    // Also runs when an exception unwinds through the edit, which is how a command that fails
    // half-way has its changes taken back.
    ~HoldScope() {
        if (!done_) theHold.Cancel();
    }
    // done_ is set last, so if accepting throws, the destructor still cancels.
    void Accept(const std::string& label) {
        theHold.Accept(label.c_str());
        done_ = true;
    }

private:
    bool done_ = false;
};

// What Select All and the named sets select: hidden and frozen nodes are left out.
bool IsSelectable(HostNode* node) { return !node->IsRootNode() && !node->IsHiddenFlag() && !node->IsFrozenFlag(); }

// Narrows a selection for Ungroup and Explode. The result may be empty, and EditGroupsInAHold then
// does nothing.
std::vector<HostNode*> GroupHeads(const std::vector<HostNode*>& nodes) {
    std::vector<HostNode*> heads;
    for (HostNode* n : nodes)
        if (n->GroupHead()) heads.push_back(n);
    return heads;
}

// The progress of an edit of many nodes, one step a node (or an undo record).
class EditProgress {
public:
    // Below kProgressNodes steps no progress object is made, and Step and At do nothing; callers
    // need not test for it.
    EditProgress(ProgressDisplay* display, const std::string& what, const char* phase, size_t steps) {
        if (steps < kProgressNodes) return;
        progress_ = std::make_unique<OperationProgress>(display, what);
        progress_->Phase(phase, steps);
    }
    void Step() {
        if (progress_) progress_->Advance(++done_);
    }
    // Takes the total done so far, where Step counts for itself. At does not update done_, so one
    // object should use one or the other.
    void At(size_t done) {
        if (progress_) progress_->Advance(done);
    }

private:
    std::unique_ptr<OperationProgress> progress_;
    uint64_t done_ = 0;
};

// Ungroup, Explode, Open and Close Group: one edit of the scene's groups as one undo entry
// with its label; nothing at all (not even an empty hold) without nodes.
void EditGroupsInAHold(const std::vector<HostNode*>& nodes, void (Scene::*edit)(const std::vector<HostNode*>&),
                       const char* label) {
    if (nodes.empty()) return;
    // Opened only after the empty test. If the edit throws, the hold is cancelled on the way out.
    HoldScope hold;
    (Scene::Get().*edit)(nodes);
    hold.Accept(label);
}

}  // namespace

// Gives the stem that UniqueNodeName adds a number to. Root leaves the switch and ends at "Node",
// as does a value outside the enum.
const char* CreateBaseName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Geometry: return "Box";
    case NodeKind::Shape: return "Circle";
    case NodeKind::Light: return "Light";
    case NodeKind::Camera: return "Camera";
    case NodeKind::Helper: return "Point";
    case NodeKind::SpaceWarp: return "Wind";
    case NodeKind::Other: return "System";
    case NodeKind::Root: break;
    }
    return "Node";
}

// Returns base with the lowest free number, at least two digits wide. With Box01 and Box03 in the
// scene the result is Box02; after Box99 comes Box100. Gaps left by deleted nodes are filled
// again.
std::string UniqueNodeName(const std::string& base) {
    // Only the names of the form BASE digits can be taken: their digits are all to keep.
    std::unordered_set<std::string> taken;
    Scene::Get().VisitPreOrder([&](HostNode* n) {
        const std::string& name = n->Name();
        // The size test leaves out a node named exactly base, which has no digits to keep. A name
        // such as "Camera01.Target" fails the digit test and does not block a number either.
        if (name.size() > base.size() && name.compare(0, base.size(), base) == 0 &&
            name.find_first_not_of("0123456789", base.size()) == std::string::npos)
            taken.insert(name.substr(base.size()));
        return true;
    });
    // Compares suffixes as text, not as numbers: a node "Box1" stores "1", which does not block
    // "01". The loop ends because the set of taken suffixes is finite.
    for (unsigned n = 1;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02u", n);
        if (!taken.count(suffix)) return base + suffix;
    }
}

// Returns a vector of its own, so callers can loop over it while their edits change the scene's
// selection.
std::vector<HostNode*> SceneEdits::Selection() const { return Scene::Get().Selection(); }

void SceneEdits::Tell(const std::string& text) const {
    MessageBoxA(owner_, text.c_str(), "scenehost", MB_OK | MB_ICONINFORMATION);
}

// Makes a node with a free name and leaves it as the sole selection. The name is settled before
// the hold opens, and it also serves as the undo label, such as "Create Box01".
HostNode* SceneEdits::Create(NodeKind kind) {
    Scene& scene = Scene::Get();
    const std::string name = UniqueNodeName(CreateBaseName(kind));
    HoldScope hold;
    HostNode* node = scene.CreateNode(kind, name);
    // A camera comes with a helper to look at, named after it: Camera01 gets Camera01.Target. Both
    // nodes and the link between them are made in the same hold, so one undo covers them.
    if (node && kind == NodeKind::Camera) {
        HostNode* target = scene.CreateNode(NodeKind::Helper, name + ".Target");
        if (target) scene.SetTarget(node, target);
    }
    hold.Accept("Create " + name);
    // Selecting comes after Accept, as undo entries do not keep the selection. For a camera, the
    // camera is selected and not its target.
    if (node) {
        scene.ClearSelection();
        scene.Select({node}, true);
    }
    return node;
}

void SceneEdits::DeleteSelected() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) return;
    // Declared before the hold, so it is destroyed after it: when a delete throws, the hold is
    // cancelled while the progress object still exists. The other edits with progress keep the
    // same order.
    EditProgress progress(display_, "Deleting", "deleting nodes", selection.size());
    HoldScope hold;
    for (HostNode* n : selection) {
        Scene::Get().DeleteNode(n);
        progress.Step();
    }
    hold.Accept("Delete");
}

// Returns false only when another node has the name, after telling the user. An unchanged name
// counts as success and makes no undo entry.
bool SceneEdits::RenameNode(HostNode* node, const std::string& name) {
    if (name == node->Name()) return true;
    HostNode* other = Scene::Get().FindByName(name);
    if (other && other != node) {
        Tell("A node named \"" + name + "\" already exists.");
        return false;
    }
    HoldScope hold;
    Scene::Get().Rename(node, name);
    hold.Accept("Rename");
    return true;
}

void SceneEdits::RenameSelected() {
    std::vector<HostNode*> selection = Selection();
    if (selection.size() != 1) {
        Tell("Select one node to rename.");
        return;
    }
    HostNode* node = selection.front();
    TextPromptDialog prompt("Rename", "New name of " + node->Name() + ":", node->Name());
    // The result is not needed: on a clash RenameNode has shown its message, and the user starts
    // again from the menu.
    if (prompt.Run(owner_)) RenameNode(node, prompt.Text());
}

void SceneEdits::SelectAll() {
    std::vector<HostNode*> nodes;
    for (HostNode* n : Scene::Get().PreOrder())
        if (IsSelectable(n)) nodes.push_back(n);
    Scene::Get().Select(nodes, true);
}

void SceneEdits::SelectNone() { Scene::Get().ClearSelection(); }

// With nothing selected, Unhide and Unfreeze apply to every node: hidden and frozen
// nodes are the ones a user cannot easily pick.
void SceneEdits::SetHiddenSelected(bool hidden) {
    // Hide with an empty selection ends without an undo entry. The search for hidden nodes is for
    // Unhide alone, and it collects just the nodes that carry the flag, so the progress count and
    // the edit cover those that change.
    std::vector<HostNode*> nodes = Selection();
    if (nodes.empty() && !hidden)
        for (HostNode* n : Scene::Get().PreOrder())
            if (n->IsHiddenFlag()) nodes.push_back(n);
    if (nodes.empty()) return;
    EditProgress progress(display_, hidden ? "Hiding" : "Unhiding", "nodes", nodes.size());
    HoldScope hold;
    for (HostNode* n : nodes) {
        Scene::Get().SetHidden(n, hidden);
        progress.Step();
    }
    hold.Accept(hidden ? "Hide" : "Unhide");
}

void SceneEdits::SetFrozenSelected(bool frozen) {
    // Works as SetHiddenSelected does. As soon as something is selected, Unfreeze touches the
    // selected nodes and leaves other frozen ones as they are.
    std::vector<HostNode*> nodes = Selection();
    if (nodes.empty() && !frozen)
        for (HostNode* n : Scene::Get().PreOrder())
            if (n->IsFrozenFlag()) nodes.push_back(n);
    if (nodes.empty()) return;
    EditProgress progress(display_, frozen ? "Freezing" : "Unfreezing", "nodes", nodes.size());
    HoldScope hold;
    for (HostNode* n : nodes) {
        Scene::Get().SetFrozen(n, frozen);
        progress.Step();
    }
    hold.Accept(frozen ? "Freeze" : "Unfreeze");
}

void SceneEdits::LinkSelected() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) {
        Tell("Select the nodes to link first.");
        return;
    }
    // A selected node and everything below it cannot be the new parent (a cycle).
    std::unordered_set<HostNode*> excluded(selection.begin(), selection.end());
    std::vector<HostNode*> candidates;
    std::vector<std::string> names;
    for (HostNode* n : Scene::Get().PreOrder()) {
        // Pre-order visits a parent before its children, so looking at the direct parent is
        // enough. With A selected, B below A and C below B, B is excluded through A and added to
        // the set, and C is then excluded through B.
        if (excluded.count(n) || (n->Parent() && excluded.count(n->Parent()))) {
            excluded.insert(n);
            continue;
        }
        // Pushed together with its name, so the picked row indexes both lists. The scene root is a
        // valid choice here.
        candidates.push_back(n);
        names.push_back(n->IsRootNode() ? "(scene root)" : n->Name());
    }
    PickListDialog pick("Link to", "New parent of the selected nodes:", names);
    if (!pick.Run(owner_) || pick.Choice() < 0) return;
    HostNode* parent = candidates[static_cast<size_t>(pick.Choice())];
    EditProgress progress(display_, "Linking", "nodes", selection.size());
    HoldScope hold;
    // Each selected node is linked straight to the new parent. If a node and its child are both
    // selected, they end up side by side under it.
    for (HostNode* n : selection) {
        Scene::Get().Link(n, parent);
        progress.Step();
    }
    hold.Accept("Link");
}

void SceneEdits::UnlinkSelected() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) return;
    EditProgress progress(display_, "Unlinking", "nodes", selection.size());
    HoldScope hold;
    for (HostNode* n : selection) {
        // Nodes already directly under the root have nothing to unlink, but they still count as a
        // step, because the total was taken from the whole selection.
        if (n->Parent() && !n->Parent()->IsRootNode()) Scene::Get().Unlink(n);
        progress.Step();
    }
    hold.Accept("Unlink");
}

// Shows one dialog for the whole selection. newName, hidden and frozen are tested before use, and
// one that is not set leaves that property of the nodes alone.
void SceneEdits::NodeProperties() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) {
        Tell("No nodes are selected.");
        return;
    }
    NodePropertiesDialog dialog(selection);
    if (!dialog.Run(owner_)) return;
    if (dialog.newName) {
        HostNode* other = Scene::Get().FindByName(*dialog.newName);
        // A clash drops the whole edit, hidden and frozen changes included, and it is found before
        // the hold opens. Finding the first node itself is no clash, as it may keep its name.
        if (other && other != selection.front()) {
            Tell("A node named \"" + *dialog.newName + "\" already exists.");
            return;
        }
    }
    HoldScope hold;
    Scene& scene = Scene::Get();
    // The name goes to the first selected node alone, while the flags below go to all of them.
    if (dialog.newName) scene.Rename(selection.front(), *dialog.newName);
    for (HostNode* n : selection) {
        // Comparing first leaves nodes that already have the wanted state out of the edit.
        if (dialog.hidden && n->IsHiddenFlag() != *dialog.hidden) scene.SetHidden(n, *dialog.hidden);
        if (dialog.frozen && n->IsFrozenFlag() != *dialog.frozen) scene.SetFrozen(n, *dialog.frozen);
    }
    hold.Accept("Node Properties");
}

void SceneEdits::GroupSelected() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) {
        Tell("Select the nodes to group first.");
        return;
    }
    std::string name;
    // Asked before the hold opens, so a cancelled dialog or a taken name ends the command without
    // an undo entry.
    if (!AskGroupName(&name)) return;
    HoldScope hold;
    HostNode* head = Scene::Get().Group(selection, name);
    hold.Accept("Group");
    // The new head replaces its members as the selection; if no head was made, the selection is
    // left alone here.
    if (head) {
        Scene::Get().ClearSelection();
        Scene::Get().Select({head}, true);
    }
}

// Offers a free name such as "Group01" but checks the answer again, since the user can type over
// it. On a cancel or a taken name it returns false and *name is not written.
bool SceneEdits::AskGroupName(std::string* name) {
    TextPromptDialog prompt("Group", "Group name:", UniqueNodeName("Group"));
    if (!prompt.Run(owner_)) return false;
    if (Scene::Get().FindByName(prompt.Text())) {
        Tell("A node named \"" + prompt.Text() + "\" already exists.");
        return false;
    }
    *name = prompt.Text();
    return true;
}

// Filters to group heads, so a selection without one gives an empty list and no undo entry.
void SceneEdits::UngroupSelected() { EditGroupsInAHold(GroupHeads(Selection()), &Scene::Ungroup, "Ungroup"); }

// Open and Close pass the selection on unfiltered, unlike Ungroup and Explode, so their hold opens
// as soon as one node is selected.
void SceneEdits::OpenSelectedGroups() { EditGroupsInAHold(Selection(), &Scene::OpenGroups, "Open Group"); }

void SceneEdits::CloseSelectedGroups() { EditGroupsInAHold(Selection(), &Scene::CloseGroups, "Close Group"); }

void SceneEdits::ExplodeSelected() { EditGroupsInAHold(GroupHeads(Selection()), &Scene::Explode, "Explode"); }

void SceneEdits::CreateNamedSet() {
    std::vector<HostNode*> selection = Selection();
    if (selection.empty()) {
        Tell("Select the nodes of the set first.");
        return;
    }
    char name[32];
    // The suggestion is the number of sets plus one: with two sets it is "Set03".
    std::snprintf(name, sizeof name, "Set%02d", Scene::Get().NamedSetCount() + 1);
    TextPromptDialog prompt("Named Selection Set", "Name of the set:", name);
    if (prompt.Run(owner_)) Scene::Get().SetNamedSet(prompt.Text(), selection);
}

void SceneEdits::DeleteNamedSet() {
    Scene& scene = Scene::Get();
    std::vector<std::string> names;
    // The names are copied in index order, so the picked row gives the name, and the set is
    // removed by that name.
    for (int i = 0; i < scene.NamedSetCount(); ++i) names.push_back(scene.NamedSetName(i));
    if (names.empty()) {
        Tell("There are no named selection sets.");
        return;
    }
    PickListDialog pick("Delete Named Set", "Set to delete:", names);
    if (pick.Run(owner_) && pick.Choice() >= 0) scene.RemoveNamedSet(names[static_cast<size_t>(pick.Choice())]);
}

// As Select All: hidden and frozen members are not selected.
void SceneEdits::SelectNamedSet(int index) {
    Scene& scene = Scene::Get();
    // The index comes from a menu id and may be out of date: a set can be deleted while the
    // command waits in the queue of HostCommands. Such an index does nothing and keeps the current
    // selection.
    if (index < 0 || index >= scene.NamedSetCount()) return;
    std::vector<HostNode*> nodes;
    for (HostNode* n : scene.NamedSetNodes(index))
        if (IsSelectable(n)) nodes.push_back(n);
    // The set replaces the selection. If its members are all hidden or frozen, nothing is selected
    // afterwards.
    scene.ClearSelection();
    scene.Select(nodes, true);
}

void SceneEdits::Undo() {
    hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    // Sized by the records of the next undo entry, not by nodes, so a large entry shows progress
    // and a small one does not. No HoldScope is opened, since this replays an entry and does not
    // record one.
    EditProgress progress(display_, "Undoing", "undo records", undo.NextUndoSize());
    undo.Undo([&progress](size_t done, size_t) { progress.At(done); });
}

void SceneEdits::Redo() {
    hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    EditProgress progress(display_, "Redoing", "undo records", undo.NextRedoSize());
    // The callback reports the records done so far, hence At and not Step; its second argument is
    // not used.
    undo.Redo([&progress](size_t done, size_t) { progress.At(done); });
}

}  // namespace scenehost
