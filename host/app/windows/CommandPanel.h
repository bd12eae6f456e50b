// The command panel on the right of the main window: the Utilities list, the "Close"
// button of the open utility and the scrolling area holding the pages that utilities
// add (modeless dialogs of the plug-in's own resources, children of the panel).
#pragma once

#include "windows/WindowBase.h"

#include <functional>
#include <string>
#include <vector>

namespace scenehost {

class CommandPanel : public WindowBase<CommandPanel> {
public:
    struct Callbacks {
        std::function<void(const std::string&)> chooseUtility;
        std::function<void()> closeUtility;
    };

    bool Create(HWND parent, int controlId, HFONT font, Callbacks callbacks);
    void SetUtilityNames(const std::vector<std::string>& names);
    // Marks the open utility in the list ("" for none) and enables "Close".
    void ShowOpenUtility(const std::string& name);

    // The command-panel page calls of the host interface.
    HWND AddPage(HINSTANCE module, int dialogId, DLGPROC procedure, const char* title, LPARAM param);
    void RemovePage(HWND page);
    void RemoveAllPages();
    void PanelMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<HWND> Pages() const;
    HWND TitleOf(HWND page) const;  // the caption shown above a page
    int ScrollPosition() const { return scroll_; }
    void ScrollTo(int position);

    // Keyboard navigation of the modeless pages; true when msg was theirs.
    bool DialogMessage(MSG* msg);
    // Asks for the open utility to be closed once the current message is done.
    void PostCloseRequest();

    HWND ListWindow() const { return list_; }
    HWND CloseButton() const { return closeButton_; }
    HWND PageArea() const { return pageArea_; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Page {
        HWND title;
        HWND page;
    };

    void OnSize();
    void OnCommand(int id, int code);
    void OnVScroll(int request);
    void OnMouseWheel(int delta);
    void LayoutPages();
    int ContentHeight() const;
    int AreaTop() const;
    int AreaHeight() const;
    void UpdateScrollBar();

    Callbacks callbacks_;
    HFONT font_ = nullptr;
    HWND label_ = nullptr;
    HWND list_ = nullptr;
    HWND closeButton_ = nullptr;
    HWND pageArea_ = nullptr;
    std::vector<Page> pages_;
    int scroll_ = 0;
    bool dragging_ = false;
    int dragY_ = 0;
};

}  // namespace scenehost
