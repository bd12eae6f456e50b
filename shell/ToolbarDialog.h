// ToolbarDialog: the toolbar dialog (dialog 130) of a view. Its procedure is also the
// view's single command dispatcher: the toolbar, the frame's menu and accelerators and the
// context menu all send their commands to it. It supplies the buttons' tool-tip texts.
#pragma once

#include "base/MessageTarget.h"

namespace quillo {

class QuilloClient;
class QuilloView;

class ToolbarDialog : public DialogTarget {
public:
    ToolbarDialog(QuilloView& view, QuilloClient& client) : view_(view), client_(client) {}

    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnNotify(NMHDR* header);

    QuilloView& view_;
    QuilloClient& client_;
};

// The string number of the tool tip for the button of commandId, or 0 for none.
int TooltipTextId(int commandId, const QuilloClient& client);

}  // namespace quillo
