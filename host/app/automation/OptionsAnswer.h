// The answer a script queues for the next options property sheet ("QuilloView Options"):
// fields to set on its pages, then OK, Apply or Cancel.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

enum class OptionsButton { Ok, Apply, Cancel };

// One control to set: a radio button to click, or the check box to bring to a state.
struct OptionsControl {
    std::string field;
    int page = 0;         // index of the sheet's page holding the control
    int controlId = 0;
    bool checkBox = false;
    bool checked = true;  // the check box's wanted state
};

struct OptionsAnswer {
    std::vector<OptionsControl> controls;
    OptionsButton button = OptionsButton::Ok;
    int line = 0;
};

// Parses "FIELD=VALUE… ok|apply|cancel"; throws ScriptError naming the bad word.
// Arrange fields take 0..4 or Off, Node, Parent, Tree, All; alwaysMoveChildren 0 or 1.
OptionsAnswer ParseOptionsAnswer(const std::vector<std::string>& words);

// Sets the controls on the sheet's pages as a user would and presses the button (Apply
// is followed by Cancel, so the modal sheet ends and the script can go on). Returns ""
// or what went wrong; on failure the sheet is cancelled.
std::string FillOptionsSheet(HWND sheet, const OptionsAnswer& answer);

}  // namespace automation
}  // namespace scenehost
