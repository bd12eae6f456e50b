// QuilloView: creation, showing and hiding of the diagram view's windows, and their
// teardown in the one order in which no window can reach a freed object.
#include "shell/QuilloView.h"

#include "base/MessageTarget.h"
#include "base/Module.h"
#include "interaction/ToolMode.h"
#include "layout/TreeLayout.h"
#include "model/QuilloMagic.h"
#include "resources/QuilloIds.h"
#include "shell/FindBar.h"
#include "shell/FrameWindow.h"
#include "shell/NamedSelections.h"
#include "shell/OverviewWindow.h"
#include "shell/PluginSettings.h"
#include "shell/ToolbarDialog.h"

namespace quillo {

QuilloView::QuilloView(Interface* hostInterface) : host_(hostInterface) {
    Interface* core = GetCOREInterface();
    mainWindow_ = core ? core->GetMainWindow() : nullptr;
    DrawQuilloMagic();
}

QuilloView::~QuilloView() {
    help_.Quit();
    // It reads the client on its timer and paints: it goes first.
    overview_.reset();
    findBar_.reset();
    // The dialog is detached whether or not a toolbar was obtained for it: its procedure
    // must not reach the client object, which goes next.
    DetachTarget(toolbarDialog_.get());
    toolbar_.reset();
    client_.reset();
    toolbarDialog_.reset();
    frame_.reset();
    imageList_.reset();
}

HWND QuilloView::FrameHandle() const { return frame_ ? frame_->Window() : nullptr; }

void QuilloView::Show() {
    if (!frame_) frame_ = std::make_unique<FrameWindow>(this, mainWindow_, host_);
    frame_->Show();
    if (!client_) {
        client_ = std::make_unique<QuilloClient>(this, host_);
        client_->keepFolds = PluginSettings().KeepFolds();
        client_->SetHandlers(&clientMessages_, &sceneSync_);
        findBar_ = std::make_unique<FindBar>(*this, *client_);
    }
    if (!toolbarDialog_) CreateToolbarDialog();
    if (HWND window = client_->ClientWindow()) {
        ShowWindow(window, SW_SHOW);
    } else {
        client_->CreateClientWindow(FrameHandle(), toolbarDialog_.get());
        FillNamedSelections(NamedSelectionBox(), client_->Host());
        SetToolMode(*client_, TOOL_SELECT);
        ShowClientStateOnToolbar();
    }
    visible = true;
    // The keyboard goes to the diagram (the toolbar dialog's control took it when made).
    if (HWND window = client_->ClientWindow(); window && GetActiveWindow() == FrameHandle()) SetFocus(window);
    if (overviewOn_) ShowOverview(true);
}

void QuilloView::Hide() {
    if (HWND frame = FrameHandle()) ShowWindow(frame, SW_HIDE);
    if (overview_) overview_->Hide();
    visible = false;
}

void QuilloView::ShowOverview(bool on) {
    overviewOn_ = on;
    if (!on) {
        if (overview_) overview_->Hide();
        return;
    }
    if (!client_ || !FrameHandle()) return;
    if (!overview_) overview_ = std::make_unique<OverviewWindow>(*this);
    if (visible || !frame_) overview_->Show();
}

void QuilloView::BuildDiagram() {
    if (!client_) return;
    client_->BuildFromScene();
    TreeLayout(*client_).ArrangeAll(false);
}

void QuilloView::CreateToolbarDialog() {
    HWND frame = FrameHandle();
    if (!frame || !client_) return;
    toolbarDialogTarget_ = std::make_unique<class ToolbarDialog>(*this, *client_);
    toolbarDialog_ = MakeDialog(ModuleInstance(), IDD_TOOLBAR, frame, ToolbarDialogProc,
                                reinterpret_cast<LPARAM>(static_cast<DialogTarget*>(toolbarDialogTarget_.get())));
    if (!toolbarDialog_) return;
    FillToolbar();
    // A dialog made again after the system destroyed the first one shows the client as it is.
    ShowClientStateOnToolbar();
    ShowWindow(toolbarDialog_.get(), SW_SHOW);
}

void QuilloView::ToolbarDialogDestroyed() {
    toolbarDialog_.forget();
    toolbar_.reset();
}

}  // namespace quillo
