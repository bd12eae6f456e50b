// Parsing and applying options-sheet answers. The pages are the plug-in's dialogs 136
// (the arrange rows) and 149 (the move tool's check box).
#include "OptionsAnswer.h"

#include "QuilloIds.h"
#include "ScriptError.h"

#include <commctrl.h>
#include <strings.h>

namespace scenehost {
namespace automation {

namespace {

// Turns the words of an options answer into control ids and wanted states, then plays them onto an
// open property sheet. Parsing resolves all words before a window is touched, so a bad field
// throws ScriptError early, while FillOptionsSheet reports trouble as a returned string. Controls
// are set in the order given, each after its page has been brought up, and the first failure
// cancels the sheet. A sheet button is pressed last, whichever way it goes.
constexpr int kArrangePage = 0;
constexpr int kNavigationPage = 1;
constexpr int kAlwaysMoveChildrenId = IDC_ALWAYS_MOVE_CHILDREN;
constexpr int kApplyButtonId = 0x3021;  // the sheet's Apply button

// First radio button id of each arrange row; the row's buttons follow by value.
struct ArrangeRow {
    const char* field;
    int firstId;
    bool hasNode;  // the Node Delete row has no button for 1 (Node)
};
// A button's id is computed as firstId plus the value, so a row's ids must run in the order of
// kArrangeNames.
const ArrangeRow kArrangeRows[] = {
    {"createArrange", IDC_CREATE_ARRANGE_OFF, true},
    {"linkArrange", IDC_LINK_ARRANGE_OFF, true},
    {"deleteArrange", IDC_DELETE_ARRANGE_OFF, false},
    {"groupArrange", IDC_GROUP_ARRANGE_OFF, true},
};

const char* const kArrangeNames[] = {"Off", "Node", "Parent", "Tree", "All"};

// The index into kArrangeNames is the value itself, so "3" and "tree" both give 3. Names ignore
// case, but digits must match exactly: "03" is refused.
int ParseArrangeValue(const std::string& field, const std::string& value) {
    for (int v = 0; v < 5; ++v) {
        if (value == std::to_string(v) || strcasecmp(value.c_str(), kArrangeNames[v]) == 0)
            return v;
    }
    throw ScriptError("options: " + field + " takes 0-4 or Off, Node, Parent, Tree, All, not '" + value + "'");
}

bool ParseFlag(const std::string& field, const std::string& value) {
    if (value == "1" || strcasecmp(value.c_str(), "on") == 0 || strcasecmp(value.c_str(), "true") == 0)
        return true;
    if (value == "0" || strcasecmp(value.c_str(), "off") == 0 || strcasecmp(value.c_str(), "false") == 0)
        return false;
    throw ScriptError("options: " + field + " takes 0 or 1, not '" + value + "'");
}

// Splits at the first '=', so an empty value gets through here and is refused by the value
// parsers. "linkArrange=Parent" becomes page 0 and IDC_LINK_ARRANGE_OFF + 2. Field names, unlike
// their values, are case-sensitive.
OptionsControl ParseField(const std::string& word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        throw ScriptError("options: expected FIELD=VALUE, ok, apply or cancel, not '" + word + "'");
    const std::string field = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    OptionsControl control;
    control.field = field;
    if (field == "alwaysMoveChildren") {
        control.page = kNavigationPage;
        control.controlId = kAlwaysMoveChildrenId;
        control.checkBox = true;
        control.checked = ParseFlag(field, value);
        return control;
    }
    for (const ArrangeRow& row : kArrangeRows) {
        if (field != row.field)
            continue;
        const int v = ParseArrangeValue(field, value);
        // Without this test, deleteArrange=1 would yield firstId + 1, an id that is not one of the
        // row's buttons.
        if (v == 1 && !row.hasNode)
            throw ScriptError("options: " + field + " has no Node choice");
        control.page = kArrangePage;
        control.controlId = row.firstId + v;
        return control;
    }
    throw ScriptError("options: unknown field '" + field +
                      "' (createArrange, deleteArrange, linkArrange, groupArrange, alwaysMoveChildren)");
}

// A property sheet creates a page's dialog only when the page is first shown, so the page is
// selected before its window is asked for.
HWND ShowPage(HWND sheet, int page) {
    SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

std::string SetControl(HWND sheet, const OptionsControl& control) {
    HWND page = ShowPage(sheet, control.page);
    if (!page)
        return "options: the sheet has no page " + std::to_string(control.page);
    HWND button = GetDlgItem(page, control.controlId);
    if (!button)
        return "options: no control " + std::to_string(control.controlId) + " for " + control.field;
    if (!IsWindowEnabled(button))
        return "options: the control for " + control.field + " is disabled";
    const bool checked = SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // A click toggles the check box, so it is sent only when the state differs; a box already on
    // would otherwise be switched off. A radio button is clicked regardless. BM_CLICK also
    // notifies the page as a real click does, which setting the check state directly would not.
    if (!control.checkBox || checked != control.checked)
        SendMessageA(button, BM_CLICK, 0, 0);
    return "";
}

void PressSheetButton(HWND sheet, int button) {
    SendMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

}  // namespace

OptionsAnswer ParseOptionsAnswer(const std::vector<std::string>& words) {
    if (words.empty())
        throw ScriptError("options: expected FIELD=VALUE… ok|apply|cancel");
    OptionsAnswer answer;
    const std::string& last = words.back();
    if (last == "ok")
        answer.button = OptionsButton::Ok;
    else if (last == "apply")
        answer.button = OptionsButton::Apply;
    else if (last == "cancel")
        answer.button = OptionsButton::Cancel;
    else
        throw ScriptError("options: the last word must be ok, apply or cancel, not '" + last + "'");
    // Stops before the last word, which is the button. "ok" alone gives no controls, and a field
    // named twice gives two, applied in turn.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        answer.controls.push_back(ParseField(words[i]));
    return answer;
}

std::string FillOptionsSheet(HWND sheet, const OptionsAnswer& answer) {
    for (const OptionsControl& control : answer.controls) {
        const std::string error = SetControl(sheet, control);
        if (!error.empty()) {
            // Controls before the failing one have already been clicked; cancelling ends the sheet
            // without applying them.
            PressSheetButton(sheet, PSBTN_CANCEL);
            return error;
        }
    }
    switch (answer.button) {
    case OptionsButton::Ok:
        PressSheetButton(sheet, PSBTN_OK);
        break;
    case OptionsButton::Apply: {
        // A user can press Apply only once something changed; then the script closes
        // the sheet with Cancel, which writes nothing more.
        HWND apply = GetDlgItem(sheet, kApplyButtonId);
        if (apply && IsWindowEnabled(apply))
            PressSheetButton(sheet, PSBTN_APPLYNOW);
        PressSheetButton(sheet, PSBTN_CANCEL);
        break;
    }
    case OptionsButton::Cancel:
        PressSheetButton(sheet, PSBTN_CANCEL);
        break;
    }
    return "";
}

}  // namespace automation
}  // namespace scenehost
