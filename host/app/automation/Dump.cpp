// Building the dump from the scene, the diagram's windows and the plug-in's own report.
#include "Dump.h"

#include "DiagramWindows.h"
#include "HostApp.h"
#include "MenuDescription.h"
#include "MessagePump.h"
#include "ModalAnswerer.h"
#include "QuilloIds.h"
#include "ToolbarAccess.h"

#include <hostcore/Scene.h>
#include <hostcore/Undo.h>

namespace scenehost {
namespace automation {

namespace {

using json = nlohmann::ordered_json;

constexpr WORD kTestCommand = IDM_TEST;
constexpr const char* kViewMarker = QUILLO_VIEW_JSON_MARKER;
constexpr const char* kTestMessage = "Test OK";

json NameOrNull(const hostcore::HostNode* node) {
    return node ? json(node->Name()) : json(nullptr);
}

json Names(const std::vector<hostcore::HostNode*>& nodes) {
    json names = json::array();
    for (const hostcore::HostNode* node : nodes)
        names.push_back(node->Name());
    return names;
}

json DescribeNode(const hostcore::HostNode& node) {
    return {
        {"name", node.Name()},
        {"parent", NameOrNull(node.Parent())},
        {"children", Names(node.Children())},
        {"hidden", node.IsHiddenFlag()},
        {"frozen", node.IsFrozenFlag()},
        {"selected", node.IsSelected()},
        {"superClassId", hostcore::SuperClassOf(node.Kind())},
        {"groupHead", node.GroupHead()},
        {"groupMember", node.GroupMember()},
        {"openGroup", node.OpenGroup()},
        // Hidden from view: by its flag or its category.
        {"nodeHidden", const_cast<hostcore::HostNode&>(node).IsNodeHidden(0) != 0},
        {"target", NameOrNull(node.Target())},
        {"targetedBy", NameOrNull(node.TargetedBy())},
    };
}

json HiddenCategories(DWORD flags) {
    json kinds = json::array();
    for (hostcore::NodeKind kind : {hostcore::NodeKind::Geometry, hostcore::NodeKind::Shape, hostcore::NodeKind::Light,
                                    hostcore::NodeKind::Camera, hostcore::NodeKind::Helper,
                                    hostcore::NodeKind::SpaceWarp, hostcore::NodeKind::Other})
        if (flags & hostcore::HideFlagOf(kind))
            kinds.push_back(hostcore::KindName(kind));
    return kinds;
}

json ScrollBar(HWND window, int bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, bar, &info))
        info = SCROLLINFO{};
    return {{"min", info.nMin}, {"max", info.nMax}, {"page", info.nPage}, {"pos", info.nPos}};
}

json DescribeClient(HWND client) {
    RECT rect;
    GetClientRect(client, &rect);
    return {
        {"width", rect.right - rect.left},
        {"height", rect.bottom - rect.top},
        {"hscroll", ScrollBar(client, SB_HORZ)},
        {"vscroll", ScrollBar(client, SB_VERT)},
    };
}

json DescribeFrameMenu(HWND frame) {
    HMENU menu = GetMenu(frame);
    if (!menu)
        return nullptr;
    // What the user sees once the menu opens: the frame refreshes its check marks first.
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    PumpUntilIdle();
    return DescribeMenu(menu);
}

// The plug-in's "Test" command prints its view through DebugPrint and then shows a
// message box, which the answerer closes without recording it.
json ProbeView(HWND frame, ModalAnswerer& answerer, std::string* problem) {
    std::string debugText;
    HostApp& app = HostApp::Get();
    app.SetDebugTap([&debugText](const std::string& text) { debugText += text; });
    answerer.SetUnrecordedText(kTestMessage);
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kTestCommand, 0), 0);
    PumpUntilIdle();
    answerer.SetUnrecordedText("");
    app.SetDebugTap({});
    return ParseViewReport(debugText, problem);
}

}  // namespace

json ParseViewReport(const std::string& debugText, std::string* problem) {
    const size_t marker = debugText.find(kViewMarker);
    if (marker == std::string::npos)
        return nullptr;
    const size_t start = marker + std::char_traits<char>::length(kViewMarker);
    const size_t end = debugText.find('\n', start);
    const std::string line = debugText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    json view = json::parse(line, nullptr, false);
    if (view.is_discarded() || !view.is_object()) {
        if (problem)
            *problem = "the plug-in's view report is not a JSON object";
        return nullptr;
    }
    return view;
}

json DescribeScene() {
    hostcore::Scene& scene = hostcore::Scene::Get();
    json nodes = json::array();
    for (const hostcore::HostNode* node : scene.PreOrder())
        nodes.push_back(DescribeNode(*node));
    json namedSets = json::array();
    for (int i = 0; i < scene.NamedSetCount(); ++i)
        namedSets.push_back({{"name", scene.NamedSetName(i)}, {"nodes", Names(scene.NamedSetNodes(i))}});
    const hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    const hostcore::HoldCallCounts calls = undo.HoldCalls();
    return {
        {"nodes", nodes},
        {"selection", Names(scene.Selection())},
        {"namedSets", namedSets},
        {"undo", undo.UndoLabels()},
        {"redo", undo.RedoLabels()},
        {"holdCalls", {{"begin", calls.begin}, {"accept", calls.accept}, {"cancel", calls.cancel}, {"put", calls.put}}},
        {"hideFlags", HiddenCategories(scene.HideFlags())},
        {"currentTime", scene.CurrentTime()},
    };
}

json BuildDump(ModalAnswerer& answerer, std::string* problem) {
    const DiagramWindows windows = FindDiagramWindows();
    json dump = json::object();
    dump["scene"] = DescribeScene();
    dump["client"] = windows.client ? DescribeClient(windows.client) : json(nullptr);
    dump["toolbar"] = windows.toolbar ? DescribeToolbar(windows.toolbar) : json(nullptr);
    dump["view"] = windows.frame ? ProbeView(windows.frame, answerer, problem) : json(nullptr);
    dump["frameMenu"] = windows.frame ? DescribeFrameMenu(windows.frame) : json(nullptr);
    dump["messages"] = answerer.TakeMessages();
    dump["menus"] = answerer.TakeMenus();
    return dump;
}

}  // namespace automation
}  // namespace scenehost
