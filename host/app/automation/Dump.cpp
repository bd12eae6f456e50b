// Building the dump from the scene, the diagram's windows and the plug-in's own report.
#include "Dump.h"

#include "DiagramWindows.h"
#include "MenuDescription.h"
#include "MessagePump.h"
#include "ModalAnswerer.h"
#include "PrettyJson.h"
#include "QuilloIds.h"
#include "ScriptedApplication.h"
#include "ToolbarAccess.h"

#include <hostcore/Scene.h>
#include <hostcore/Undo.h>

#include <algorithm>

namespace scenehost {
namespace automation {

namespace {

using json = nlohmann::ordered_json;

// Builds the JSON text that records the state of a run: the scene, the diagram's client area,
// toolbar, view and menu, and the messages and menus met on the way. DumpText sets the order, and
// this matters because asking for the view runs a command in the plug-in and asking for the menu
// makes the frame refresh it. The scene is therefore written first and the answerer's records
// last. The scene has two forms, streamed by WriteScene and built as a value by DescribeScene, and
// their keys and order have to be changed together.
constexpr WORD kTestCommand = IDM_TEST;
// Marks, within all the debug output, the line whose remainder is the view's JSON.
constexpr const char* kViewMarker = QUILLO_VIEW_JSON_MARKER;
// Has to equal the text of the box that the test command shows, or the answerer would not know
// which box to leave out of its records.
constexpr const char* kTestMessage = "Test OK";

using hostcore::HostNode;

// Names are kept in the host's code page; the dump is UTF-8.
std::string NameText(const HostNode* node) {
    return node->Name();
}

// A missing node becomes an explicit null, so keys such as parent and target are present for every
// node.
json NameOrNull(const HostNode* node) {
    return node ? json(NameText(node)) : json(nullptr);
}

json Names(const std::vector<HostNode*>& nodes) {
    // Started as an array because a default json value is null; an empty list thus comes out as
    // [].
    json names = json::array();
    for (const HostNode* node : nodes)
        names.push_back(NameText(node));
    return names;
}

json DescribeNode(const HostNode& node) {
    // The ordered json type keeps the keys in the order written here, which is also the order in
    // WriteNode.
    return {
        {"name", NameText(&node)},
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
    // The names come out in the order of this list, whatever the values of the flag bits.
    for (hostcore::NodeKind kind : {hostcore::NodeKind::Geometry, hostcore::NodeKind::Shape, hostcore::NodeKind::Light,
                                    hostcore::NodeKind::Camera, hostcore::NodeKind::Helper,
                                    hostcore::NodeKind::SpaceWarp, hostcore::NodeKind::Other})
        if (flags & hostcore::HideFlagOf(kind))
            kinds.push_back(hostcore::KindName(kind));
    return kinds;
}

json ScrollBar(HWND window, int bar) {
    SCROLLINFO info = {};
    // GetScrollInfo needs the structure's size filled in before the call.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // The call fails for a window without that scroll bar; the reset then gives four zeros, so the
    // members are there either way.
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

json DescribeFrameMenu(ScriptedApplication& app, HWND frame) {
    HMENU menu = GetMenu(frame);
    // A frame without a menu bar is reported as null, and no message is sent to it.
    if (!menu)
        return nullptr;
    // What the user sees once the menu opens: the frame refreshes its check marks first.
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // Lets work that the frame posted in answer run before the menu is read.
    PumpUntilIdle(app);
    return DescribeMenu(menu);
}

// The plug-in's "Test" command prints its view through DebugPrint and then shows a
// message box, which the answerer closes without recording it.
void WriteView(PrettyJson& out, ScriptedApplication& app, HWND frame, ModalAnswerer& answerer,
               std::string* problem) {
    std::string debugText;
    // Set before the command is sent, since the report is printed while the command runs. The tap
    // refers to the local string and so must be removed before this function returns.
    app.SetDebugTap([&debugText](const std::string& text) { debugText += text; });
    answerer.SetUnrecordedText(kTestMessage);
    // The message box keeps this call from returning until the answerer has closed it, so the
    // exempt text has to be in place by now.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kTestCommand, 0), 0);
    PumpUntilIdle(app);
    answerer.SetUnrecordedText("");
    app.SetDebugTap({});
    // Works on the collected text only after the tap is off, so nothing is added to it while it is
    // read.
    WriteViewReport(out, debugText, problem);
}

void WriteNames(PrettyJson& out, const std::vector<HostNode*>& nodes) {
    out.BeginArray();
    for (const HostNode* node : nodes)
        out.String(NameText(node));
    out.EndArray();
}

void WriteStrings(PrettyJson& out, const std::vector<std::string>& texts) {
    out.BeginArray();
    for (const std::string& text : texts)
        out.String(text);
    out.EndArray();
}

// Streams the same members as DescribeNode, without building a json tree for each node; a key
// added to one belongs in the other too.
void WriteNode(PrettyJson& out, const HostNode& node) {
    const auto flag = [&out](const char* key, bool value) {
        out.Key(key);
        out.Bool(value);
    };
    out.BeginObject();
    out.Key("name");
    out.String(NameText(&node));
    out.Key("parent");
    if (node.Parent())
        out.String(NameText(node.Parent()));
    else
        out.Null();
    out.Key("children");
    WriteNames(out, node.Children());
    flag("hidden", node.IsHiddenFlag());
    flag("frozen", node.IsFrozenFlag());
    flag("selected", node.IsSelected());
    out.Key("superClassId");
    out.Unsigned(hostcore::SuperClassOf(node.Kind()));
    flag("groupHead", node.GroupHead());
    flag("groupMember", node.GroupMember());
    flag("openGroup", node.OpenGroup());
    // IsNodeHidden is not a const method, hence the cast; the comparison turns its result into a
    // JSON true or false.
    flag("nodeHidden", const_cast<HostNode&>(node).IsNodeHidden(0) != 0);
    out.Key("target");
    out.Value(NameOrNull(node.Target()));
    out.Key("targetedBy");
    out.Value(NameOrNull(node.TargetedBy()));
    out.EndObject();
}

// Shared by both forms of the scene, so the counts are named in one place only.
json HoldCallsOf(const hostcore::UndoManager& undo) {
    const hostcore::HoldCallCounts calls = undo.HoldCalls();
    return {{"begin", calls.begin}, {"accept", calls.accept}, {"cancel", calls.cancel}, {"put", calls.put}};
}

}  // namespace

void WriteViewReport(PrettyJson& out, const std::string& debugText, std::string* problem) {
    const size_t marker = debugText.find(kViewMarker);
    // Output without the marker gives null and leaves problem untouched; only a marker followed by
    // bad text is reported.
    if (marker == std::string::npos) {
        out.Null();
        return;
    }
    const char* begin = debugText.data() + marker + std::char_traits<char>::length(kViewMarker);
    const char* textEnd = debugText.data() + debugText.size();
    // The report ends at its newline, or at the end of the text if there is none.
    const char* end = std::find(begin, textEnd, '\n');
    // Looks past blanks only to check the first real character; the copy still starts right after
    // the marker.
    const char* first = std::find_if(begin, end, [](char c) { return c != ' ' && c != '\t' && c != '\r'; });
    // The test for an empty line must come first, because first cannot be read when it equals end.
    // Text such as "[1]" is refused for not opening with a brace, and broken JSON by Copy. The
    // null then stands as the value, which relies on a failed Copy having written nothing.
    if (first == end || *first != '{' || !out.Copy(begin, end)) {
        if (problem) *problem = "the plug-in's view report is not a JSON object";
        out.Null();
    }
}

void WriteScene(PrettyJson& out, const ScriptedApplication& app) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    out.BeginObject();
    out.Key("nodes");
    out.BeginArray();
    // Pre-order puts each parent before its children, so a reader of the dump meets a node before
    // those below it.
    scene.VisitPreOrder([&out](HostNode* node) {
        WriteNode(out, *node);
        return true;
    });
    out.EndArray();
    out.Key("selection");
    WriteNames(out, scene.Selection());
    out.Key("namedSets");
    out.BeginArray();
    for (int i = 0; i < scene.NamedSetCount(); ++i) {
        out.BeginObject();
        out.Key("name");
        out.String(scene.NamedSetName(i));
        out.Key("nodes");
        WriteNames(out, scene.NamedSetNodes(i));
        out.EndObject();
    }
    out.EndArray();
    const hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    out.Key("undo");
    WriteStrings(out, undo.UndoLabels());
    out.Key("redo");
    WriteStrings(out, undo.RedoLabels());
    out.Key("holdCalls");
    out.Value(HoldCallsOf(undo));
    out.Key("hideFlags");
    out.Value(HiddenCategories(scene.HideFlags()));
    out.Key("currentTime");
    out.Value(json(scene.CurrentTime()));
    out.Key("modified");
    out.Bool(app.IsDirty());
    out.Key("title");
    out.String(app.MainWindowTitle());
    out.EndObject();
}

// Gives the members of WriteScene as a json value, for callers that want to look into the scene
// and not print it.
json DescribeScene(const ScriptedApplication& app) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    json nodes = json::array();
    for (const hostcore::HostNode* node : scene.PreOrder())
        nodes.push_back(DescribeNode(*node));
    json namedSets = json::array();
    for (int i = 0; i < scene.NamedSetCount(); ++i)
        namedSets.push_back(
            {{"name", scene.NamedSetName(i)}, {"nodes", Names(scene.NamedSetNodes(i))}});
    const hostcore::UndoManager& undo = hostcore::UndoManager::Get();
    return {
        {"nodes", nodes},
        {"selection", Names(scene.Selection())},
        {"namedSets", namedSets},
        {"undo", undo.UndoLabels()},
        {"redo", undo.RedoLabels()},
        {"holdCalls", HoldCallsOf(undo)},
        {"hideFlags", HiddenCategories(scene.HideFlags())},
        {"currentTime", scene.CurrentTime()},
        {"modified", app.IsDirty()},
        {"title", app.MainWindowTitle()},
    };
}

std::string DumpText(ScriptedApplication& app, ModalAnswerer& answerer, std::string* problem) {
    // The windows are looked up once, and the handles serve for all the parts below; a null handle
    // turns its part into null.
    const DiagramWindows windows = FindDiagramWindows();
    std::string text;
    PrettyJson out(text);
    out.BeginObject();
    out.Key("scene");
    WriteScene(out, app);
    const auto member = [&out](const char* key, const json& value) {
        out.Key(key);
        out.Value(value);
    };
    member("client", windows.client ? DescribeClient(windows.client) : json(nullptr));
    member("toolbar", windows.toolbar ? DescribeToolbar(windows.toolbar) : json(nullptr));
    out.Key("view");
    if (windows.frame)
        WriteView(out, app, windows.frame, answerer, problem);
    else
        out.Null();
    // Comes after the view, so the check marks show the state once the test command has run.
    member("frameMenu", windows.frame ? DescribeFrameMenu(app, windows.frame) : json(nullptr));
    // Taken after the view and the menu, so that whatever the answerer recorded while those two
    // were gathered is in this same dump.
    member("messages", answerer.TakeMessages());
    member("menus", answerer.TakeMenus());
    out.EndObject();
    text += '\n';
    return text;
}

}  // namespace automation
}  // namespace scenehost
