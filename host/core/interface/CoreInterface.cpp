// The Interface plug-ins are given: scene questions go to the scene, windows, fonts,
// viewports, commands, the command panel and accelerators to the application's hooks.
// Without hooks every answer is harmless (null windows, the stock GUI font, no pages).
#include "hostcore/Application.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/Utf8.h"
#include "scene/SceneImpl.h"
#include "undo/UndoImpl.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace hostcore {

namespace {

// Narrows a plug-in's table to the live nodes of the scene, keeping table order and any
// duplicates; a null table gives an empty list. Contains has to pass before the static_cast, since
// a SceneNode pointer from outside is not known to be a HostNode.
std::vector<HostNode*> SceneNodesOf(NodeTab* nodes) {
    std::vector<HostNode*> result;
    if (!nodes) return result;
    Scene& scene = Scene::Get();
    result.reserve(static_cast<size_t>(nodes->Count()));
    for (int i = 0; i < nodes->Count(); ++i)
        if (scene.Contains((*nodes)[i])) result.push_back(static_cast<HostNode*>((*nodes)[i]));
    return result;
}

// Each hook is tested before it is called, because calling an empty std::function throws
// std::bad_function_call, which would then pass into the plug-in.
class CoreInterface : public Interface {
public:
    ApplicationHooks hooks;
    int redrawRequests = 0;

    HWND GetMainWindow() override { return hooks.mainWindow ? hooks.mainWindow() : nullptr; }

    // The stock font answers both when no hook is installed and when the hook returns null.
    HFONT GetUIFont() override {
        if (hooks.uiFont)
            if (HFONT font = hooks.uiFont()) return font;
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }

    const char* GetDirectory(int which) override {
        // The text must outlive the call: one string per directory number.
        std::string& text = directories_[which];
        // Asking for the same number again rewrites this string, so a pointer from the earlier
        // call must not be kept past that; pointers for other numbers stay good.
        text = hooks.directory ? hooks.directory(which) : std::string();
        return text.c_str();
    }

    int FlyOffDelay() override { return 300; }

    SceneNode* GetRootNode() override { return Scene::Get().Root(); }

    TimeValue GetCurrentTime() override { return Scene::Get().CurrentTime(); }

    DWORD GetHideFlags() override { return Scene::Get().HideFlags(); }

    void RedrawViewports(TimeValue t, DWORD flags, ReferenceTarget* changed) override {
        ++redrawRequests;
        // This hook hears of the request before the repaint, with the plug-in's arguments; Repaint
        // itself passes none of them on.
        if (hooks.viewportRedrawAsked) hooks.viewportRedrawAsked(t, flags, changed);
        Repaint();
    }

    void RunCommand(int command) override {
        if (hooks.runCommand) hooks.runCommand(command);
    }

    void SelectNodes(NodeTab* nodes, int select, int redraw) override {
        SelectEach(nodes, select != 0);
        if (redraw) Repaint();
    }

    void DeselectNode(SceneNode* node, int redraw) override {
        Scene& scene = Scene::Get();
        if (!scene.Contains(node)) return;
        scene.Select({static_cast<HostNode*>(node)}, false);
        if (redraw) Repaint();
    }

    void ClearNodeSelection(int redraw) override {
        Scene::Get().ClearSelection();
        if (redraw) Repaint();
    }

    int NamedSelectionSetCount() override { return Scene::Get().NamedSetCount(); }

    // Out of range gives null, not an empty string. The text is a copy held per index, so it does
    // not follow later changes to the sets; the next call with that index refreshes it.
    const char* NamedSelectionSetName(int i) override {
        Scene& scene = Scene::Get();
        if (i < 0 || i >= scene.NamedSetCount()) return nullptr;
        std::string& text = setNames_[i];
        text = scene.NamedSetName(i);
        return text.c_str();
    }

    SceneNode* GroupNodes(NodeTab* nodes, CStr* name, int select) override {
        Scene& scene = Scene::Get();
        const std::vector<HostNode*> members = SceneNodesOf(nodes);
        // A plug-in's name is taken as every name is: bytes that are not UTF-8 read as U+FFFD.
        std::string headName = hostutil::RepairUtf8(name && name->data() ? name->data() : "");
        // Only an empty name leads to AskGroupName, which may fill headName. A refusal returns
        // here, before the scene has been touched.
        if (headName.empty() && !AskGroupName(members, &headName)) return nullptr;
        HostNode* head = scene.Group(members, headName);
        if (head && select) {
            // Clearing first leaves the new head as the whole selection instead of adding it to
            // the old one.
            scene.ClearSelection();
            scene.Select({head}, true);
        }
        return head;
    }

    void UngroupNodes(NodeTab* nodes) override { Scene::Get().Ungroup(SceneNodesOf(nodes)); }

    void ExplodeNodes(NodeTab* nodes) override { Scene::Get().Explode(SceneNodesOf(nodes)); }

    void OpenGroup(NodeTab* nodes, int clearSelection) override {
        Scene& scene = Scene::Get();
        scene.OpenGroups(SceneNodesOf(nodes));
        if (clearSelection) scene.ClearSelection();
    }

    // With select set, the heads found in the table are added to the selection; nothing is cleared
    // first. A member in the table does not bring in its head.
    void CloseGroup(NodeTab* nodes, int select) override {
        Scene& scene = Scene::Get();
        std::vector<HostNode*> list = SceneNodesOf(nodes);
        scene.CloseGroups(list);
        if (!select) return;
        std::vector<HostNode*> heads;
        for (HostNode* n : list)
            if (n->GroupHead()) heads.push_back(n);
        scene.Select(heads, true);
    }

    void RegisterAccelerators(HWND window, HACCEL table) override {
        if (hooks.registerAccelerators) hooks.registerAccelerators(window, table);
    }

    void UnregisterAccelerators(HWND window, HACCEL table) override {
        if (hooks.unregisterAccelerators) hooks.unregisterAccelerators(window, table);
    }

    // The last argument is accepted for the interface but ignored.
    HWND AddPanelPage(HINSTANCE module, int dialogId, DLGPROC procedure, const char* title, LPARAM param,
                      DWORD) override {
        return hooks.addPanelPage ? hooks.addPanelPage(module, dialogId, procedure, title, param) : nullptr;
    }

    void RemovePanelPage(HWND page) override {
        if (hooks.removePanelPage) hooks.removePanelPage(page);
    }

    void PanelMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (hooks.panelMouseMessage) hooks.panelMouseMessage(window, message, wParam, lParam);
    }

    void ProgressStart(const char* title) override {
        // Ending a display still open keeps the hooks' start and end calls paired when a plug-in
        // starts twice.
        if (progressShown_) ProgressEnd();
        progressShown_ = true;
        if (hooks.progressStart) hooks.progressStart(title ? title : "");
    }

    void ProgressUpdate(int permille) override {
        if (!progressShown_) return;
        // The hook receives only 0 to 1000: -5 arrives as 0 and 1200 as 1000.
        if (hooks.progressUpdate) hooks.progressUpdate(permille < 0 ? 0 : permille > 1000 ? 1000 : permille);
    }

    void ProgressEnd() override {
        if (!progressShown_) return;
        // The flag drops before the hook runs, so a ProgressEnd made from inside the hook, or a
        // second one later, does nothing.
        progressShown_ = false;
        if (hooks.progressEnd) hooks.progressEnd();
    }

private:
    bool progressShown_ = false;

    // One look-up per node, made when its turn comes: what the notifications of the nodes
    // before it did (a dependent deleting a node) is seen.
    static void SelectEach(NodeTab* nodes, bool select) {
        if (!nodes) return;
        Scene::Impl& s = *Scene::Get().impl();
        // One edit spans the loop, so the table counts as a single outermost change rather than
        // one per node.
        s.BeginEdit();
        for (int i = 0; i < nodes->Count(); ++i) {
            SceneNode* n = (*nodes)[i];
            // IsLive comes before the cast, as a node may have gone during an earlier pass; the
            // root is skipped.
            if (s.IsLive(n) && n != s.root) s.SetSelected(static_cast<HostNode*>(n), select);
        }
        s.EndEdit();
    }

    // Without a name the user is asked for one, once there is something to group; a
    // cancelled prompt groups nothing.
    bool AskGroupName(const std::vector<HostNode*>& members, std::string* name) {
        Scene& scene = Scene::Get();
        const bool any = std::any_of(members.begin(), members.end(), [&scene](HostNode* n) { return n != scene.Root(); });
        // True here means go on without asking: with no members besides the root, or no hook, the
        // name stays empty and goes to Scene::Group as it is.
        if (!any || !hooks.askGroupName) return true;
        // A prompt that is accepted with an empty name counts as cancelled.
        return hooks.askGroupName(name) && !name->empty();
    }

    void Repaint() {
        if (hooks.redrawViewports) hooks.redrawViewports();
    }

    // A std::map does not move its strings when entries are added, which the c_str pointers handed
    // out depend on.
    std::map<int, std::string> directories_;
    std::map<int, std::string> setNames_;
};

CoreInterface& TheInterface() {
    static CoreInterface* ip = new CoreInterface;  // never destroyed: plug-ins keep the pointer
    return *ip;
}

}  // namespace

// Replaces the whole set, so a hook left empty in the new one is switched off even if it was
// installed before.
void SetApplicationHooks(const ApplicationHooks& hooks) { TheInterface().hooks = hooks; }

int RedrawViewportsCount() { return TheInterface().redrawRequests; }

void Shutdown() { Scene::Get().Reset(); }

}  // namespace hostcore

Interface* GetCOREInterface() { return &hostcore::TheInterface(); }
