/*
 * Passes the toolbar dialog's commands to DispatchCommand and answers requests for tool-tip text.
 * A request goes from the button's command id to a string number, which may depend on the client's
 * state, and from there to a text cached in the dialog object. When the window is destroyed the
 * view is told, so that it drops the handle and the toolbar interface.
 */
#include "shell/ToolbarDialog.h"

#include "base/Module.h"
#include "resources/QuilloIds.h"
#include "shell/CommandDispatcher.h"
#include "shell/QuilloView.h"

#include <commctrl.h>

namespace quillo {
namespace {

// These commands share their number with their tip's string; both range tests rely on the order of
// the ids.
bool HasOwnTooltip(int id) {
    return (id >= IDM_TEST && id <= IDM_SELECT) || id == IDM_ZOOM || id == IDM_UPDATE || id == IDM_ZOOM_EXTENTS ||
           id == IDM_NAMED_SELECTIONS || (id >= IDM_FILTER_GEOMETRY && id <= IDM_FILTER_SPACE_WARPS);
}

}  // namespace

INT_PTR CALLBACK ToolbarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return TargetDialogProc(dialog, message, wParam, lParam);
}

int TooltipTextId(int commandId, const QuilloClient& client) {
    if (HasOwnTooltip(commandId)) return commandId;
    if (commandId == IDM_REGION_MODE) return client.crossingSelect ? IDS_CROSSING_SELECTION : IDM_REGION_MODE;
    if (commandId == IDM_SYNC_SELECTION) return client.autoSync ? IDM_SYNC_SELECTION : IDS_NO_SYNC_SELECTION;
    return 0;
}

INT_PTR ToolbarDialog::OnDialogMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_DESTROY:
        view_.ToolbarDialogDestroyed();
        return 0;
    case WM_NOTIFY:
        OnNotify(reinterpret_cast<NMHDR*>(lParam));
        return 0;
    case WM_COMMAND:
        return DispatchCommand(view_, client_, LOWORD(wParam), HIWORD(wParam), lParam);
    default:
        return 0;
    }
}

void ToolbarDialog::OnNotify(NMHDR* header) {
    if (!header || header->code != TTN_NEEDTEXTA) return;
    auto& info = *reinterpret_cast<NMTTDISPINFOA*>(header);
    if (int textId = TooltipTextId(static_cast<int>(info.hdr.idFrom), client_))
        info.lpszText = const_cast<char*>(TooltipText(textId));
}

const char* ToolbarDialog::TooltipText(int textId) {
    auto found = tooltipTexts_.find(textId);
    // A map's entries stay put when others are added, so pointers handed out earlier remain valid.
    // A string that was not found is remembered too and gives null.
    if (found == tooltipTexts_.end()) found = tooltipTexts_.emplace(textId, GetString(textId)).first;
    return found->second ? found->second->c_str() : nullptr;
}

}  // namespace quillo
