// Scene commands: documents, node edits, selection, groups, undo and holds. Every edit
// goes through the scene's own API, which makes one undo entry of it unless the script
// holds a hold open, exactly as the application's menus do.
#include "Commands.h"

#include "ScriptArgs.h"
#include "ScriptError.h"
#include "ScriptedApplication.h"
#include "Session.h"

#include <Hold.h>
#include <algorithm>
#include <hostcore/Scene.h>
#include <hostcore/Undo.h>

namespace scenehost {
namespace automation {

namespace {

using hostcore::HostNode;
using hostcore::Scene;

Scene& TheScene() {
    return Scene::Get();
}

// For the node a command changes. Parents in Create and Link go through NodeNamed instead, because
// the root may well be a parent.
HostNode* EditableNode(const std::string& name) {
    HostNode* node = NodeNamed(name);
    if (node == TheScene().Root())
        throw ScriptError("the scene root cannot be edited");
    return node;
}

// Called before the scene is touched, so a name that is empty or taken ends the line with nothing
// changed.
void RequireFreeName(const std::string& name) {
    if (name.empty())
        throw ScriptError("a node needs a name");
    if (TheScene().FindByName(name))
        throw ScriptError("a node named '" + name + "' exists already");
}

// Inherits the checks of EditableNode, so an unknown name and the root are refused before the
// group test.
HostNode* GroupHeadNamed(const std::string& name) {
    HostNode* node = EditableNode(name);
    if (!node->GroupHead())
        throw ScriptError("'" + name + "' is not a group head");
    return node;
}

// The application's own message is preferred; the general one stands in only when the call fails
// without giving a reason. Import and Save report in the same way.
void Load(Session& session, const Words& args) {
    std::string error;
    if (!session.App().LoadScene(args[0], false, &error))
        throw ScriptError(error.empty() ? "cannot load " + args[0] : error);
}

void Import(Session& session, const Words& args) {
    std::string error;
    if (!session.App().ImportScene(args[0], &error))
        throw ScriptError(error.empty() ? "cannot import " + args[0] : error);
}

void New(Session& session, const Words&) {
    if (!session.App().NewScene(false))
        throw ScriptError("no new scene was made");
}

void Save(Session& session, const Words& args) {
    std::string error;
    if (!session.App().SaveScene(args[0], &error))
        throw ScriptError(error.empty() ? "cannot save " + args[0] : error);
}

// Kind, name and parent are all checked before CreateNode, so a bad word leaves the scene as it
// was. Root is a kind with a name of its own but cannot be asked for. Without a third word the
// parent passed is null.
void Create(Session&, const Words& args) {
    const std::optional<hostcore::NodeKind> kind = hostcore::KindFromName(args[0]);
    if (!kind || *kind == hostcore::NodeKind::Root)
        throw ScriptError("unknown kind '" + args[0] + "' (geometry, shape, light, camera, helper, spacewarp, other)");
    RequireFreeName(args[1]);
    HostNode* parent = args.size() > 2 ? NodeNamed(args[2]) : nullptr;
    if (!TheScene().CreateNode(*kind, args[1], parent))
        throw ScriptError("the scene refused to create '" + args[1] + "'");
}

void Delete(Session&, const Words& args) {
    TheScene().DeleteNode(EditableNode(args[0]));
}

// The child may not be the root, but the parent may. The scene itself decides whether the link is
// possible, and its refusal becomes the error.
void Link(Session&, const Words& args) {
    HostNode* child = EditableNode(args[0]);
    HostNode* parent = NodeNamed(args[1]);
    if (!TheScene().Link(child, parent))
        throw ScriptError("'" + args[0] + "' cannot be linked to '" + args[1] + "' (it would make a cycle)");
}

void Unlink(Session&, const Words& args) {
    TheScene().Unlink(EditableNode(args[0]));
}

void Rename(Session&, const Words& args) {
    HostNode* node = EditableNode(args[0]);
    // A node's own name is never free, so renaming a node to the name it already has must skip the
    // check or it would fail.
    if (args[1] != args[0])
        RequireFreeName(args[1]);
    TheScene().Rename(node, args[1]);
}

void Hide(Session&, const Words& args) {
    TheScene().SetHidden(EditableNode(args[0]), true);
}

void Unhide(Session&, const Words& args) {
    TheScene().SetHidden(EditableNode(args[0]), false);
}

void Freeze(Session&, const Words& args) {
    TheScene().SetFrozen(EditableNode(args[0]), true);
}

void Unfreeze(Session&, const Words& args) {
    TheScene().SetFrozen(EditableNode(args[0]), false);
}

void Colour(Session&, const Words& args) {
    HostNode* node = EditableNode(args[0]);
    TheScene().SetWireColor(node, ParseColour(args[1]));
}

void Material(Session&, const Words& args) {
    HostNode* node = EditableNode(args[0]);
    // The command table allows two or three words for both forms, so each form checks its own
    // count here: "-" takes nothing after it, and a material name needs a colour.
    if (args[1] == "-") {
        if (args.size() > 2)
            throw ScriptError("material NAME - takes no colour");
        TheScene().SetMaterial(node, std::nullopt);
        return;
    }
    if (args.size() < 3)
        throw ScriptError("usage: material NAME MATNAME RRGGBB");
    const COLORREF colour = ParseColour(args[2]);
    hostcore::MaterialDesc material;
    material.name = args[1];
    // Bytes from 0 to 255 become fractions from 0 to 1: 255 gives 1.0 and 128 about 0.502. The
    // float divisor matters, as integer division would turn all but 255 into 0.
    material.colour = Color{GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f};
    TheScene().SetMaterial(node, material);
}

void Target(Session&, const Words& args) {
    HostNode* node = EditableNode(args[0]);
    // A "-" becomes a null target, which clears it. Any other word must name an editable node, so
    // the root cannot be a target.
    HostNode* target = args[1] == "-" ? nullptr : EditableNode(args[1]);
    if (target == node)
        throw ScriptError("a node cannot target itself");
    TheScene().SetTarget(node, target);
}

// Only the nodes whose state changes are told: those leaving the selection, then those
// joining it.
void Select(Session&, const Words& args) {
    // All names are resolved before anything changes, so one unknown name leaves the selection
    // untouched. With A and B selected, "select B C C" gives leaving {A} and joining {C}, and B is
    // not told anything.
    const std::vector<HostNode*> wanted = NodesNamed(args);
    auto isWanted = [&wanted](HostNode* node) { return std::find(wanted.begin(), wanted.end(), node) != wanted.end(); };
    // Collected in a list of its own, so that the walk over the selection is finished before
    // Select alters it.
    std::vector<HostNode*> leaving;
    for (HostNode* node : TheScene().Selection()) {
        if (!isWanted(node))
            leaving.push_back(node);
    }
    std::vector<HostNode*> joining;
    for (HostNode* node : wanted) {
        // The second search drops repeats: a name given twice joins once.
        if (!node->IsSelected() && std::find(joining.begin(), joining.end(), node) == joining.end())
            joining.push_back(node);
    }
    TheScene().Select(leaving, false);
    TheScene().Select(joining, true);
}

void ClearSelection(Session&, const Words&) {
    TheScene().ClearSelection();
}

void NamedSet(Session&, const Words& args) {
    // A set name alone means removal, and removing a set that does not exist is an error of the
    // line.
    if (args.size() == 1) {
        if (!TheScene().RemoveNamedSet(args[0]))
            throw ScriptError("no named selection set '" + args[0] + "'");
        return;
    }
    // The words after the set name are looked up before SetNamedSet runs, so an unknown node
    // leaves an existing set as it was.
    TheScene().SetNamedSet(args[0], NodesNamed(Words(args.begin() + 1, args.end())));
}

// group NAME… [as HEAD]: without a head name the scene picks the next free "GroupNN".
void Group(Session&, const Words& args) {
    Words members = args;
    std::string headName;
    // Three words are the least that can hold a member, "as" and a head. "group A B as H" groups A
    // and B under H, while "group as H" takes both words as node names. With three or more words,
    // a next-to-last "as" is always read as the keyword.
    if (members.size() >= 3 && members[members.size() - 2] == "as") {
        headName = members.back();
        members.resize(members.size() - 2);
        RequireFreeName(headName);
    }
    // Members are resolved after the head name is checked and before the scene is asked, so every
    // error in the words comes before any change.
    std::vector<HostNode*> nodes;
    for (const std::string& name : members)
        nodes.push_back(EditableNode(name));
    if (!TheScene().Group(nodes, headName))
        throw ScriptError("the scene made no group of these nodes");
}

// Takes a head only; a mere member is refused, unlike in Open and Close.
void Ungroup(Session&, const Words& args) {
    TheScene().Ungroup({GroupHeadNamed(args[0])});
}

void Explode(Session&, const Words& args) {
    TheScene().Explode({GroupHeadNamed(args[0])});
}

// Accepts a head or a member, so a script can open or close a group through any node in it.
HostNode* GroupNodeNamed(const std::string& name) {
    HostNode* node = EditableNode(name);
    if (!node->GroupHead() && !node->GroupMember())
        throw ScriptError("'" + name + "' is not in a group");
    return node;
}

void Open(Session&, const Words& args) {
    TheScene().OpenGroups({GroupNodeNamed(args[0])});
}

void Close(Session&, const Words& args) {
    TheScene().CloseGroups({GroupNodeNamed(args[0])});
}

// The edits made since "hold begin" are not an entry of the undo list until the hold is accepted,
// so Undo and Redo are refused while the session counts an open hold.
void RequireNoScriptHold(const Session& session, const char* what) {
    if (session.OpenHolds() > 0)
        throw ScriptError(std::string(what) + " is not possible while the script holds a hold open");
}

void Undo(Session& session, const Words&) {
    RequireNoScriptHold(session, "undo");
    if (!hostcore::UndoManager::Get().Undo())
        throw ScriptError("there is nothing to undo");
}

void Redo(Session& session, const Words&) {
    RequireNoScriptHold(session, "redo");
    if (!hostcore::UndoManager::Get().Redo())
        throw ScriptError("there is nothing to redo");
}

void HoldCommand(Session& session, const Words& args) {
    // The table only promises one word, so each action checks its own count, and does so before
    // touching the hold: a badly formed line leaves an open hold open.
    const std::string& action = args[0];
    if (action == "begin") {
        if (args.size() != 1)
            throw ScriptError("usage: hold begin");
        theHold.Begin();
        // The session's count must follow each Begin, since the undo check and the accept and
        // cancel test below rely on it.
        session.HoldBegun();
        return;
    }
    if (action != "accept" && action != "cancel")
        throw ScriptError("usage: hold begin | hold accept LABEL | hold cancel");
    // Checked against the script's own count, so accept or cancel cannot end a hold that the
    // script did not begin.
    if (session.OpenHolds() == 0)
        throw ScriptError("hold " + action + " without hold begin");
    if (action == "accept") {
        if (args.size() < 2)
            throw ScriptError("usage: hold accept LABEL");
        // The label is every word after "accept", so it may contain spaces: "hold accept Move
        // boxes" makes the label "Move boxes".
        theHold.Accept(JoinWords(args, 1).c_str());
    } else {
        if (args.size() != 1)
            throw ScriptError("usage: hold cancel");
        theHold.Cancel();
    }
    // Reached by accept and cancel alike, but not when a check above throws, so the count drops
    // only once a hold has really ended.
    session.HoldEnded();
}

}  // namespace

// Each row gives the command's word, its usage, its help, the least and greatest number of
// arguments, and the handler. Handlers index args relying on these limits: Create reads args[1]
// unchecked because its least is 2. When a limit changes, its handler must be read again. Where
// one row covers several forms, as for material, named-set and hold, the handler tells them apart.
std::vector<Command> SceneCommands() {
    return {
        {"load", "load PATH",
         "open a scene file, a glTF file or a file Assimp reads as the scene (as File > Open)", 1, 1, Load},
        {"import", "import PATH",
         "add a glTF or Assimp file's nodes to the scene, one undo entry (as File > Import)", 1, 1, Import},
        {"new", "new", "an empty scene, without asking to save (as File > New)", 0, 0, New},
        {"save", "save PATH", "save the scene as a native scene file", 1, 1, Save},
        {"create", "create KIND NAME [PARENT]",
         "create a node of a kind (geometry, shape, light, camera, helper, spacewarp, other)", 2, 3, Create},
        {"delete", "delete NAME", "delete a node; its children move to the scene root", 1, 1, Delete},
        {"link", "link CHILD PARENT", "make CHILD a child of PARENT", 2, 2, Link},
        {"unlink", "unlink NAME", "make a node a child of the scene root", 1, 1, Unlink},
        {"rename", "rename NAME NEW", "rename a node", 2, 2, Rename},
        {"hide", "hide NAME", "hide a node", 1, 1, Hide},
        {"unhide", "unhide NAME", "unhide a node", 1, 1, Unhide},
        {"freeze", "freeze NAME", "freeze a node", 1, 1, Freeze},
        {"unfreeze", "unfreeze NAME", "unfreeze a node", 1, 1, Unfreeze},
        {"colour", "colour NAME RRGGBB", "set a node's wire colour", 2, 2, Colour},
        {"material", "material NAME MATNAME RRGGBB | material NAME -",
         "give a node a material of a name and colour, or take it away with -", 2, 3, Material},
        {"target", "target NAME TARGET|-", "make a node look at TARGET, or at nothing with -", 2, 2, Target},
        {"select", "select NAME...", "make the named nodes the selection", 1, kAnyCount, Select},
        {"clear-selection", "clear-selection", "select nothing", 0, 0, ClearSelection},
        {"named-set", "named-set SET NAME... (no names: remove the set)",
         "make a named selection set of the nodes, or remove the set", 1, kAnyCount, NamedSet},
        {"group", "group NAME... [as HEAD]",
         "group the nodes under a new head (named HEAD, or the next free GroupNN)", 1, kAnyCount, Group},
        {"ungroup", "ungroup NAME", "ungroup a group head", 1, 1, Ungroup},
        {"open", "open NAME", "open the group a node heads or belongs to", 1, 1, Open},
        {"close", "close NAME", "close the group a node heads or belongs to", 1, 1, Close},
        {"explode", "explode NAME", "ungroup a group head and every group inside it", 1, 1, Explode},
        {"undo", "undo", "undo the newest entry of the host's undo list", 0, 0, Undo},
        {"redo", "redo", "redo the entry undone last", 0, 0, Redo},
        {"hold", "hold begin | hold accept LABEL | hold cancel",
         "the edits of the lines from begin to accept make one undo entry LABEL; cancel undoes them", 1, kAnyCount, HoldCommand},
    };
}

}  // namespace automation
}  // namespace scenehost
