// The scene edits of the host's menus (Edit, Create, Group, Selection): each acts on the
// host's selection and makes one undo entry with its own label.
#pragma once

#include "hostcore/Scene.h"

#include <windows.h>
#include <string>
#include <vector>

namespace scenehost {

// The first free name of the form BASE01, BASE02, ... in the scene.
std::string UniqueNodeName(const std::string& base);
// The base of the names the Create menu gives to a kind ("Box" for geometry, ...).
const char* CreateBaseName(hostcore::NodeKind kind);

class ProgressDisplay;

// An edit over many nodes shows its progress (as loading does); the others do not.
constexpr size_t kProgressNodes = 10000;

class SceneEdits {
public:
    // Where the commands' dialogs and messages are shown.
    void SetOwner(HWND owner) { owner_ = owner; }
    // Where edits over many nodes show their progress (may be null).
    void SetProgressDisplay(ProgressDisplay* display) { display_ = display; }

    // Create: a top-level node, then selected alone; a camera gets a target.
    hostcore::HostNode* Create(hostcore::NodeKind kind);
    void DeleteSelected();
    void RenameSelected();
    void SelectAll();
    void SelectNone();
    void SetHiddenSelected(bool hidden);
    void SetFrozenSelected(bool frozen);
    void LinkSelected();
    void UnlinkSelected();
    // Host command 145: the node properties of the selection, applied as one entry.
    void NodeProperties();

    void GroupSelected();
    // The prompt for a new group's name, which must be free; false when cancelled (or the
    // name is taken, which the user is told).
    bool AskGroupName(std::string* name);
    void UngroupSelected();
    void OpenSelectedGroups();
    void CloseSelectedGroups();
    void ExplodeSelected();

    void CreateNamedSet();
    void DeleteNamedSet();
    void SelectNamedSet(int index);

    void Undo();
    void Redo();

    // Renames a node when the new name is free; false (and said so) otherwise.
    bool RenameNode(hostcore::HostNode* node, const std::string& name);

private:
    std::vector<hostcore::HostNode*> Selection() const;
    void Tell(const std::string& text) const;

    HWND owner_ = nullptr;
    ProgressDisplay* display_ = nullptr;
};

}  // namespace scenehost
