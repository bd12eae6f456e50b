// QuilloView: the frame object, at most one per loaded module. Owns the frame window
// object, the client object with the handlers wired to it, the toolbar dialog with the
// toolbar interface, and the toolbar's image list.
#pragma once

#include "base/Handles.h"
#include "interaction/ClientMessages.h"
#include "shell/HelpFile.h"
#include "model/QuilloClient.h"
#include "sync/SceneSync.h"

#include "HostSdk.h"

#include <memory>

namespace quillo {

class FindBar;
class FrameWindow;
class OverviewWindow;
class ToolbarDialog;

class QuilloView : public ViewHost {
public:
    explicit QuilloView(Interface* hostInterface);  // draws a new QuilloMagic
    virtual ~QuilloView();
    QuilloView(const QuilloView&) = delete;
    QuilloView& operator=(const QuilloView&) = delete;

    // Creates whatever is missing of frame, client, toolbar dialog and client window, and
    // shows them.
    void Show();
    void Hide();
    // The overview (shell/OverviewWindow.h): shown with the view while it is on.
    void ShowOverview(bool on);
    bool OverviewOn() const { return overviewOn_; }
    OverviewWindow* Overview() const { return overview_.get(); }
    // The diagram of the host's scene, built and arranged; once, after the first Show.
    void BuildDiagram();

    void CreateToolbarDialog();
    void FillToolbar();
    // Sets the buttons that show client state (the tool, window/crossing selection,
    // synchronisation, the category filters) from the client: after every command and
    // tool change, and for a toolbar filled anew while the client lives on. Only buttons
    // that show something else are set.
    void ShowClientStateOnToolbar();

    // ViewHost.
    HWND ToolbarDialog() const override { return toolbarDialog_.get(); }
    bool IsVisible() const override { return visible; }
    void ClientStateChanged() override { ShowClientStateOnToolbar(); }

    ICustToolbar* Toolbar() const { return toolbar_.get(); }
    // The toolbar's "Named Selections" box, or null.
    HWND NamedSelectionBox() const;

    FrameWindow* Frame() const { return frame_.get(); }
    HWND FrameHandle() const;
    QuilloClient* Client() const { return client_.get(); }
    // The client window's painter (its index of the boxes, the widths it fitted).
    DiagramPainter& Painter() { return clientMessages_.Painter(); }
    Interface* Host() const { return host_; }
    // The toolbar dialog's window is gone (destroyed by the system with the frame).
    void ToolbarDialogDestroyed();
    HelpFile& Help() { return help_; }
    // The find bar, made with the client; null before.
    FindBar* Find() const { return findBar_.get(); }

    bool visible = false;
    // The filter command (40402…40407) whose pop-up menu was opened last; 0 when none, and
    // again once its "Only" or "Except" item has been carried out.
    int filterPopupCommand = 0;

private:
    Interface* host_ = nullptr;
    HWND mainWindow_ = nullptr;
    // The client's handlers outlive the client, which may be notified while it goes.
    SceneSync sceneSync_;
    ClientMessages clientMessages_{&sceneSync_};
    std::unique_ptr<FrameWindow> frame_;
    std::unique_ptr<QuilloClient> client_;
    std::unique_ptr<class ToolbarDialog> toolbarDialogTarget_;
    OwnedWindow toolbarDialog_;
    ToolbarInterface toolbar_;
    ImageList imageList_;
    HelpFile help_;
    // Before the client and the frame in the teardown: its session works on the client,
    // its windows are the frame's children.
    std::unique_ptr<FindBar> findBar_;
    std::unique_ptr<OverviewWindow> overview_;
    bool overviewOn_ = false;
};

}  // namespace quillo
