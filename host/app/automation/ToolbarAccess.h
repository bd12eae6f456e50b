// The toolbar's items as the automation sees them (through the host's toolbar
// inspection): finding a button by command id, and the dump's toolbar part.
#pragma once

#include <windows.h>
#include <hostcore/ToolbarAutomation.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace scenehost {
namespace automation {

std::optional<hostcore::ToolbarItemInfo> FindToolbarButton(HWND toolbar, int id);

// {pressed: [ids ascending], flyoff: {"id": index}}.
nlohmann::ordered_json DescribeToolbar(HWND toolbar);

}  // namespace automation
}  // namespace scenehost
