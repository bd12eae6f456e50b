// The toolbar dialog's procedure: attaches the client object, supplies tool-tip texts and
// hands every command (from the toolbar, the frame's menu and accelerators, the context
// menu) to DispatchCommand.
#include "shell/ToolbarDialog.h"

#include "model/QuilloClient.h"
#include "resources/ResourceIds.h"
#include "shell/Module.h"
#include "shell/QuilloView.h"

#include <commctrl.h>

namespace quillo {
namespace {

bool HasOwnTooltip(int id) {
    return (id >= IDM_TEST && id <= IDM_SELECT) || id == IDM_ZOOM || id == IDM_UPDATE || id == IDM_ZOOM_EXTENTS ||
           id == IDM_NAMED_SELECTIONS || (id >= IDM_FILTER_GEOMETRY && id <= IDM_FILTER_SPACE_WARPS);
}

QuilloClient* AttachedClient(HWND dialog) {
    return reinterpret_cast<QuilloClient*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

void OnNeedText(const QuilloClient& client, NMTTDISPINFOA& info) {
    int textId = TooltipTextId(static_cast<int>(info.hdr.idFrom), client);
    if (textId) info.lpszText = const_cast<char*>(GetString(textId));
}

void OnDestroy(HWND dialog, QuilloClient& client) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
    if (client.view) client.view->toolbarDialog = nullptr;
}

INT_PTR HandleMessage(HWND dialog, QuilloClient& client, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        OnDestroy(dialog, client);
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->code == TTN_NEEDTEXTA) OnNeedText(client, *reinterpret_cast<NMTTDISPINFOA*>(lParam));
        return 0;
    }
    case WM_COMMAND:
        return client.DispatchCommand(LOWORD(wParam), HIWORD(wParam), lParam);
    default:
        return 0;
    }
}

}  // namespace

int TooltipTextId(int commandId, const QuilloClient& client) {
    if (HasOwnTooltip(commandId)) return commandId;
    if (commandId == IDM_REGION_MODE) return client.crossingSelect ? IDS_CROSSING_SELECTION : IDM_REGION_MODE;
    if (commandId == IDM_SYNC_SELECTION) return client.autoSync ? IDM_SYNC_SELECTION : IDS_NO_SYNC_SELECTION;
    return 0;
}

INT_PTR CALLBACK ToolbarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
            return TRUE;
        }
        QuilloClient* client = AttachedClient(dialog);
        if (!client) return 0;
        return HandleMessage(dialog, *client, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

}  // namespace quillo
