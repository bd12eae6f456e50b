// The dump of a script run: one JSON object with the members scene, client, toolbar,
// view, frameMenu, messages and menus (null for the parts that do not exist).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace scenehost {
namespace automation {

class ModalAnswerer;

// scene: nodes in pre-order, selection, named sets, undo and redo labels.
nlohmann::ordered_json DescribeScene();

// Builds the dump; asks the plug-in for its view (its "Test" command) and opens the
// frame's menu. Messages and menus recorded since the previous dump are taken from the
// answerer. problem receives what was wrong with the plug-in's report, if anything.
nlohmann::ordered_json BuildDump(ModalAnswerer& answerer, std::string* problem);

// The first line after "QUILLO_VIEW_JSON " in the plug-in's debug output, parsed; null
// when there is none; a parse failure is reported through problem.
nlohmann::ordered_json ParseViewReport(const std::string& debugText, std::string* problem);

}  // namespace automation
}  // namespace scenehost
