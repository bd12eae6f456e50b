// QuilloView: the frame object, at most one per loaded module. Owns the frame window
// object, the client object, the toolbar interface and its image list.
#pragma once

#include "HostSdk.h"

namespace quillo {

class FrameWindow;
class QuilloClient;

class QuilloView {
public:
    explicit QuilloView(Interface* hostInterface);  // draws a new QuilloMagic
    virtual ~QuilloView();
    QuilloView(const QuilloView&) = delete;
    QuilloView& operator=(const QuilloView&) = delete;

    void Show();
    void Hide();
    void CreateToolbarDialog();
    void FillToolbar();
    // Sets the buttons that show client state (the tool, window/crossing selection,
    // synchronisation, the category filters) from the client, for a toolbar filled anew
    // while the client lives on.
    void ShowClientStateOnToolbar();

    bool visible = false;
    Interface* host = nullptr;
    HWND mainWindow = nullptr;
    FrameWindow* frame = nullptr;
    QuilloClient* client = nullptr;
    HWND toolbarDialog = nullptr;
    ICustToolbar* toolbar = nullptr;
    HIMAGELIST imageList = nullptr;
};

}  // namespace quillo
