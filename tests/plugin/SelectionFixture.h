// Shared set-up of the selection, filter and command tests: the client is given a host
// interface that passes every call on to the real core and records the selection, redraw,
// command and group requests the diagram makes; the host's selection notifications reach
// the selection's mirror, as the scene synchronisation passes them on. A small scene of
// every category:
//   root -> Box01 (geometry) -> (Sphere01 (geometry), Light01 (light)),
//   root -> Camera01, Point01 (helper), Line01 (shape), Wind01 (space warp), Other01 (other)
#pragma once

#include "PluginFixture.h"

#include "commands/GroupCommands.h"
#include "commands/NodeCommands.h"
#include "resources/QuilloIds.h"
#include "selection/DisplayFilter.h"

#include <functional>
#include <string>
#include <vector>

namespace quillo::test {

using Names = std::vector<std::string>;

inline Names NamesOf(const NodeTab* nodes) {
    Names names;
    for (int i = 0; nodes && i < nodes->Count(); ++i) names.push_back((*nodes)[i]->GetName());
    return names;
}

// The core's Interface with a record of what the diagram asked of it.
class RecordingHost : public Interface {
public:
    struct SelectCall {
        Names nodes;
        int select;
        int flag;
    };
    struct GroupCall {
        std::string operation;
        Names nodes;
        bool nullName;
        int extra;
    };
    std::vector<SelectCall> selects;
    Names deselected;
    std::vector<int> clears;
    int redraws = 0;
    std::vector<int> commands;
    std::vector<GroupCall> groups;

    void Forget() {
        selects.clear();
        deselected.clear();
        clears.clear();
        redraws = 0;
        commands.clear();
        groups.clear();
    }

    HWND GetMainWindow() override { return core()->GetMainWindow(); }
    HFONT GetUIFont() override { return core()->GetUIFont(); }
    const char* GetDirectory(int which) override { return core()->GetDirectory(which); }
    int FlyOffDelay() override { return core()->FlyOffDelay(); }
    SceneNode* GetRootNode() override { return core()->GetRootNode(); }
    TimeValue GetCurrentTime() override { return core()->GetCurrentTime(); }
    DWORD GetHideFlags() override { return core()->GetHideFlags(); }
    void RedrawViewports(TimeValue t, DWORD flags, ReferenceTarget* changed) override {
        ++redraws;
        core()->RedrawViewports(t, flags, changed);
    }
    void RunCommand(int command) override { commands.push_back(command); }
    void SelectNodes(NodeTab* nodes, int select, int flag) override {
        selects.push_back({NamesOf(nodes), select, flag});
        core()->SelectNodes(nodes, select, flag);
    }
    void DeselectNode(SceneNode* node, int redraw) override {
        deselected.push_back(node->GetName());
        core()->DeselectNode(node, redraw);
    }
    void ClearNodeSelection(int redraw) override {
        clears.push_back(redraw);
        core()->ClearNodeSelection(redraw);
    }
    int NamedSelectionSetCount() override { return core()->NamedSelectionSetCount(); }
    const char* NamedSelectionSetName(int i) override { return core()->NamedSelectionSetName(i); }
    SceneNode* GroupNodes(NodeTab* nodes, CStr* name, int select) override {
        groups.push_back({"group", NamesOf(nodes), name == nullptr, select});
        return core()->GroupNodes(nodes, name, select);
    }
    void UngroupNodes(NodeTab* nodes) override {
        groups.push_back({"ungroup", NamesOf(nodes), false, 0});
        core()->UngroupNodes(nodes);
    }
    void ExplodeNodes(NodeTab* nodes) override {
        groups.push_back({"explode", NamesOf(nodes), false, 0});
        core()->ExplodeNodes(nodes);
    }
    void OpenGroup(NodeTab* nodes, int clearSelection) override {
        groups.push_back({"open", NamesOf(nodes), false, clearSelection});
        core()->OpenGroup(nodes, clearSelection);
    }
    void CloseGroup(NodeTab* nodes, int select) override {
        groups.push_back({"close", NamesOf(nodes), false, select});
        core()->CloseGroup(nodes, select);
    }
    void RegisterAccelerators(HWND window, HACCEL table) override { core()->RegisterAccelerators(window, table); }
    void UnregisterAccelerators(HWND window, HACCEL table) override { core()->UnregisterAccelerators(window, table); }
    HWND AddPanelPage(HINSTANCE module, int dialogId, DLGPROC procedure, const char* title, LPARAM param,
                      DWORD flags) override {
        return core()->AddPanelPage(module, dialogId, procedure, title, param, flags);
    }
    void RemovePanelPage(HWND page) override { core()->RemovePanelPage(page); }
    void PanelMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        core()->PanelMouseMessage(window, message, wParam, lParam);
    }
    void ProgressStart(const char* title) override {
        progress.push_back(std::string("start ") + (title ? title : ""));
        core()->ProgressStart(title);
    }
    void ProgressUpdate(int permille) override {
        lastProgress = permille;
        ++progressUpdates;
        core()->ProgressUpdate(permille);
    }
    void ProgressEnd() override {
        progress.push_back("end");
        core()->ProgressEnd();
    }

    // The progress display's starts ("start TITLE") and ends, in order, and the updates.
    std::vector<std::string> progress;
    int progressUpdates = 0;
    int lastProgress = -1;

private:
    static Interface* core() { return GetCOREInterface(); }
};

// The scene synchronisation's part the tests need: node creation records, and the host's
// selection changes passed to the selection's mirror. onChange sees every other message.
class MirroringEvents : public SceneEventHandler {
public:
    std::function<void(NodeWindow&, RefMessage)> onChange;

    RefResult NodeNotification(NodeWindow& w, ReferenceTarget* target, PartID& part, RefMessage message) override {
        if (message != REFMSG_TARGET_SELECTIONCHANGE && onChange) onChange(w, message);
        return sync.NodeNotification(w, target, part, message);
    }
    void RecordCreation(QuilloClient& c, NodeWindow& w) override { sync.RecordCreation(c, w); }
    void ReferenceDropped(NodeWindow& w) override { sync.ReferenceDropped(w); }
    void ClientClosing(QuilloClient& c) override { sync.ClientClosing(c); }

    SceneSync sync;
};

class SelectionTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        client = std::make_unique<QuilloClient>(nullptr, &host);
        client->SetHandlers(&messages, &events);
        box = Node("Box01");
        Node("Sphere01", box);
        Node("Light01", box, NodeKind::Light);
        Node("Camera01", nullptr, NodeKind::Camera);
        Node("Point01", nullptr, NodeKind::Helper);
        Node("Line01", nullptr, NodeKind::Shape);
        Node("Wind01", nullptr, NodeKind::SpaceWarp);
        Node("Other01", nullptr, NodeKind::Other);
        hostcore::UndoManager::Get().Clear();
        OpenClientWindow();
        Build();
        host.Forget();
    }

    void TearDown() override {
        if (theHold.Holding()) theHold.Cancel();
        PluginTest::TearDown();
    }

    NodeWindow* W(const std::string& name) const { return Window(scene().FindByName(name)); }
    DiagramSelection Selection() { return DiagramSelection(*client); }

    // Lists the boxes in the diagram's selection, in this order (as clicks would).
    void SelectInDiagram(const Names& names) {
        for (const std::string& n : names) Selection().AddToSelection(W(n), false);
    }
    // Selects exactly these nodes in the host, without the diagram following.
    void SelectInHost(const Names& names) {
        const bool wasSyncing = client->autoSync;
        client->autoSync = false;
        scene().ClearSelection();
        for (const std::string& n : names) scene().Select({scene().FindByName(n)}, true);
        client->autoSync = wasSyncing;
    }

    Names DiagramSelected() const {
        Names names;
        for (int i = 0; i < client->Selection().Count(); ++i) names.push_back(client->Selection()[i]->node->GetName());
        return names;
    }
    // The boxes whose mark is set, in allNodes order.
    Names Marked() const {
        Names names;
        for (int i = 0; i < client->AllNodes().Count(); ++i)
            if (client->AllNodes()[i]->selected) names.push_back(client->AllNodes()[i]->node->GetName());
        return names;
    }
    static Names HostSelected() {
        Names names;
        for (HostNode* n : scene().Selection()) names.push_back(n->Name());
        return names;
    }
    static std::vector<std::string> UndoLabels() { return hostcore::UndoManager::Get().UndoLabels(); }
    static hostcore::HoldCallCounts HoldCalls() { return hostcore::UndoManager::Get().HoldCalls(); }

    RecordingHost host;
    MirroringEvents events;
    HostNode* box = nullptr;
};

}  // namespace quillo::test
