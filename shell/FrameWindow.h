// FrameWindow: the diagram's top-level window (class "QuilloView"), owned by the host's
// main window. It carries the menu bar, keeps the toolbar dialog and the client window
// laid out, routes menu commands and accelerator keys to the toolbar dialog's command
// dispatcher, refreshes the menu's check marks and hides itself instead of closing.
#pragma once

#include "base/Handles.h"
#include "base/MessageTarget.h"

#include "HostSdk.h"

namespace quillo {

class QuilloView;

class FrameWindow : private MessageTarget {
public:
    // A module's classes outlive its unload unless it unregisters them.
    static void UnregisterWindowClass();
    FrameWindow(QuilloView* ownerView, HWND parent, Interface* hostInterface);
    virtual ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // Shows the window, creating it the first time.
    void Show();
    HWND Window() const { return frameWindow_.get(); }
    // Lays the children out again for the window's size (the find bar opened or closed).
    void LayOutNow();
    // While suspended the host translates none of the view's accelerators (the find bar's
    // edit has the keyboard: its letters are text).
    void SuspendAccelerators(bool suspend);

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDetached(HWND window) override;

    void Create();
    void RegisterAccelerators();
    void UnregisterAccelerators();
    void OnDestroy();
    void LayOut(int width, int height);
    void OnClose();
    bool OnKey(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    void OnInitMenu(HMENU menu);
    void RefreshNamedSelections(HMENU menu);
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnActivate(WPARAM wParam);
    void OnSetFocus();
    LRESULT OnCopyData(const COPYDATASTRUCT* data);
    static void EnforceMinimumSize(WPARAM edge, RECT& proposed);

    QuilloView* owner_ = nullptr;
    OwnedWindow frameWindow_;
    HWND parentWindow_ = nullptr;
    Interface* host_ = nullptr;
    Accelerators accelerators_;
    // The table is registered for the current window only; a window that the system
    // destroys takes its registration with it, and a window made again registers anew.
    HWND registeredWindow_ = nullptr;
    // Items of "N&amed Selections" that come from the menu resource; the ones after them
    // were appended for the host's named selection sets and are replaced on each opening.
    int namedSelectionBaseCount_ = -1;
    // The child that had the keyboard when the frame was last deactivated; it gets it back.
    HWND focusedChild_ = nullptr;
};

}  // namespace quillo
