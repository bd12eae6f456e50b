// ToolbarDialog: the toolbar dialog (dialog 130) of a view. Its procedure is also the
// view's single command dispatcher: the toolbar, the frame's menu and accelerators and the
// context menu all send their commands to it. It supplies the buttons' tool-tip texts.
#pragma once

#include "base/MessageTarget.h"

#include <map>
#include <optional>
#include <string>

namespace quillo {

class QuilloClient;
class QuilloView;

class ToolbarDialog : public DialogTarget {
public:
    ToolbarDialog(QuilloView& view, QuilloClient& client) : view_(view), client_(client) {}

    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnNotify(NMHDR* header);
    // The tooltip control reads a text after the notification that asked for it has
    // returned: each text keeps a string of its own for the dialog's life.
    const char* TooltipText(int textId);

    QuilloView& view_;
    QuilloClient& client_;
    std::map<int, std::optional<std::string>> tooltipTexts_;
};

// The toolbar dialog's procedure: dialog 130 is made with its ToolbarDialog as the init
// parameter, which gets every message from WM_INITDIALOG on.
INT_PTR CALLBACK ToolbarDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The string number of the tool tip for the button of commandId, or 0 for none.
int TooltipTextId(int commandId, const QuilloClient& client);

}  // namespace quillo
