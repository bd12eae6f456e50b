// The host's main window: menu bar, scene explorer on the left, viewport in the middle,
// command panel on the right and the status bar below.
#pragma once

#include "CommandPanel.h"
#include "SceneExplorer.h"
#include "ViewportPane.h"
#include "WindowBase.h"
#include "hostutil/Win32Handles.h"

#include <string>

namespace scenehost {

class Application;

class MainWindow : public WindowBase<MainWindow> {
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

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void OnCreate();
    void OnSize();
    void OnCommand(UINT id);
    LRESULT OnNotify(NMHDR* header);
    void OnInitMenuPopup(HMENU menu);
    void OnClose();
    void OnDestroy();

    Application& app_;
    SceneExplorer explorer_;
    ViewportPane viewport_;
    CommandPanel panel_;
    HWND status_ = nullptr;
    hostutil::UniqueAccelerators accelerators_;
    bool refreshPosted_ = false;
};

}  // namespace scenehost
