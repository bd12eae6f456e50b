// The host's main window: menu bar, scene explorer on the left, viewport in the middle,
// command panel on the right and the status bar below.
#pragma once

#include "windows/CommandPanel.h"
#include "windows/OperationProgress.h"
#include "explorer/SceneExplorer.h"
#include "windows/ViewportPane.h"
#include "windows/WindowBase.h"
#include "hostutil/Win32Handles.h"

#include <string>

namespace scenehost {

class Application;

class MainWindow : public WindowBase<MainWindow>, public ProgressDisplay {
public:
    explicit MainWindow(Application& app) : app_(app) {}
    bool Create(int showCommand);
    void Destroy();

    SceneExplorer& Explorer() { return explorer_; }
    ViewportPane& Viewport() { return viewport_; }
    CommandPanel& Panel() { return panel_; }
    HWND StatusBar() const { return status_; }
    bool OwnsAccelerators(const MSG& msg) const;
    HACCEL Accelerators() const { return accelerators_.get(); }

    // Title, status bar and viewport follow the document and scene on the next message
    // (and the explorer observes a scene replaced behind the document's back afresh).
    void ScheduleRefresh();
    void SetStatusText(const std::string& text);
    void RefreshNow();
    // A long operation's text and bar (0..1000) in the status bar, painted at once along
    // with whatever else of the thread's windows waits to be painted; EndProgress removes
    // the bar and leaves the text given.
    void ShowProgress(const std::string& text, int permille) override;
    void EndProgress(const std::string& text) override;
    HWND ProgressBar() const { return progress_.get(); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnCreate();
    void OnSize();
    void OnCommand(UINT id);
    void OnInitMenuPopup(HMENU menu);
    void OnClose();
    void OnDestroy();
    void PlaceProgressBar();

    Application& app_;
    SceneExplorer explorer_;
    ViewportPane viewport_;
    CommandPanel panel_;
    HWND status_ = nullptr;
    hostutil::UniqueAccelerators accelerators_;
    hostutil::UniqueWindow progress_;
    bool refreshPosted_ = false;
};

}  // namespace scenehost
