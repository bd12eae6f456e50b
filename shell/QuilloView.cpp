// QuilloView: creation, showing and hiding of the diagram view's windows, and their
// teardown in the one order in which no window can reach a freed object.
#include "shell/QuilloView.h"

#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "resources/ResourceIds.h"
#include "shell/FrameWindow.h"
#include "shell/Module.h"
#include "shell/ToolbarDialog.h"

namespace quillo {

QuilloView::QuilloView(Interface* hostInterface) : host(hostInterface) {
    Interface* core = GetCOREInterface();
    mainWindow = core ? core->GetMainWindow() : nullptr;
    DrawQuilloMagic();
}

QuilloView::~QuilloView() {
    // The dialog is detached whether or not a toolbar was obtained for it: it is destroyed
    // with the frame below, after the client object its procedure would otherwise use.
    if (toolbarDialog) SetWindowLongPtrA(toolbarDialog, GWLP_USERDATA, 0);
    if (toolbar) {
        ReleaseICustToolbar(toolbar);
        toolbar = nullptr;
    }
    delete client;
    client = nullptr;
    delete frame;
    frame = nullptr;
    toolbarDialog = nullptr;
    if (imageList) ImageList_Destroy(imageList);
    imageList = nullptr;
}

void QuilloView::Show() {
    if (!frame) frame = new FrameWindow(this, mainWindow, host);
    frame->Show();
    if (!client) client = new QuilloClient(this, host);
    if (!toolbarDialog) CreateToolbarDialog();
    if (client->clientWindow) {
        ShowWindow(client->clientWindow, SW_SHOW);
    } else {
        client->CreateClientWindow();
        client->SetToolMode(TOOL_SELECT, toolbar);
    }
    visible = true;
}

void QuilloView::Hide() {
    if (frame && frame->Window()) ShowWindow(frame->Window(), SW_HIDE);
    visible = false;
}

void QuilloView::CreateToolbarDialog() {
    if (!frame || !frame->Window() || !client) return;
    toolbarDialog = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_TOOLBAR), frame->Window(),
                                       ToolbarDialogProc, reinterpret_cast<LPARAM>(client));
    if (!toolbarDialog) return;
    FillToolbar();
    // A dialog made again after the system destroyed the first one shows the client as it is.
    ShowClientStateOnToolbar();
    ShowWindow(toolbarDialog, SW_SHOW);
}

}  // namespace quillo
