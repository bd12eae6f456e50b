// The dump of a script run: one JSON object with the members scene, client, toolbar,
// view, frameMenu, messages and menus (null for the parts that do not exist).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace scenehost {
namespace automation {

class ModalAnswerer;
class PrettyJson;
class ScriptedApplication;

// The dump's text, laid out with an indent of two. Asks the plug-in for its view (its
// "Test" command) and opens the frame's menu. Messages and menus recorded since the
// previous dump are taken from the answerer. problem receives what was wrong with the
// plug-in's report, if anything.
std::string DumpText(ScriptedApplication& app, ModalAnswerer& answerer, std::string* problem);

// scene: nodes in pre-order, selection, named sets, undo and redo labels, whether the
// document is modified and the main window's title; written where the writer is. Names
// are UTF-8.
void WriteScene(PrettyJson& out, const ScriptedApplication& app);
// The same as the library's value: the plain form WriteScene is held to.
nlohmann::ordered_json DescribeScene(const ScriptedApplication& app);

// Writes the first line after "QUILLO_VIEW_JSON " in the plug-in's debug output, a JSON
// object, at out's place; null when there is none or it is not a JSON object (said
// through problem).
void WriteViewReport(PrettyJson& out, const std::string& debugText, std::string* problem);

}  // namespace automation
}  // namespace scenehost
