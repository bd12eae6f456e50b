// utility show|hide|close: presses the buttons of the plug-in's utility page, opening
// the utility in the command panel first when it is not open.
#include "Commands.h"

#include "QuilloIds.h"
#include "ScriptError.h"
#include "ScriptedApplication.h"
#include "Session.h"

#include <algorithm>

namespace scenehost {
namespace automation {

namespace {

// Carries out the script command that presses a button on the plug-in's utility page. Utility
// looks its argument up in a small table, gets the page from OpenUtilityPage, which opens the
// utility if it is not the open one, and clicks the control with the matching id. An obstacle on
// the way is thrown as ScriptError, so the script line fails.
constexpr const char* kUtilityClass = QUILLO_UTILITY_CLASS_NAME;

struct PageButton {
    const char* action;
    int id;
};
const PageButton kPageButtons[] = {{"show", IDC_SHOW}, {"hide", IDC_HIDE}, {"close", IDC_CLOSE}};

HWND OpenUtilityPage(ScriptedApplication& app) {
    // OpenUtility ends the open utility first, so it is not called when the right one is already
    // open.
    if (app.OpenUtilityName() != kUtilityClass) {
        const std::vector<std::string> names = app.UtilityNames();
        if (std::find(names.begin(), names.end(), kUtilityClass) == names.end())
            throw ScriptError(std::string("no utility ") + kUtilityClass + " is loaded");
        if (!app.OpenUtility(kUtilityClass))
            throw ScriptError(std::string("the utility ") + kUtilityClass + " did not open");
    }
    HWND page = app.UtilityPage();
    if (!page)
        throw ScriptError("the utility has no page in the command panel");
    return page;
}

void Utility(Session& session, const Words& args) {
    for (const PageButton& button : kPageButtons) {
        if (args[0] != button.action)
            continue;
        // The page is opened only once the action has matched, so a mistyped word opens nothing.
        HWND control = GetDlgItem(OpenUtilityPage(session.App()), button.id);
        if (!control)
            throw ScriptError("the utility page has no button " + std::to_string(button.id));
        if (!IsWindowEnabled(control))
            throw ScriptError("the utility page's button " + std::to_string(button.id) + " is disabled");
        // SendMessage returns after the click has been handled, so its direct effects are in place
        // when the command ends.
        SendMessageA(control, BM_CLICK, 0, 0);
        return;
    }
    throw ScriptError("usage: utility show|hide|close");
}

}  // namespace

std::vector<Command> UtilityCommands() {
    // Exactly one argument is required, which the runner checks before the call; Utility reads
    // args[0] relying on that.
    return {{"utility", "utility show|hide|close",
             "press a button of the QuilloUtil utility's page (opening the utility first)", 1, 1, Utility}};
}

}  // namespace automation
}  // namespace scenehost
