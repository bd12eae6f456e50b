// A stand-in for the plug-in's diagram window, made the way the plug-in makes its own,
// so the diagram commands can be tested without the plug-in: a top-level frame of class
// "QuilloView" with a menu bar and accelerators (A, Ctrl+V), a toolbar window holding a
// real host "CustToolBar", and a client window "QuilloClient" with scroll bars that
// records its input, paints known colours and opens a context menu on a right click.
// The frame answers IDM_TEST with a view report and "Test OK", IDM_OPTIONS with a two-page
// options sheet, IDM_ABOUT with an About box, and its close box with the information box.
#pragma once

#include "QuilloIds.h"
#include "hostutil/Win32Handles.h"

#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace automationtest {

struct RecordedInput {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool ctrlHeld;   // GetAsyncKeyState(VK_CONTROL), as the handler saw it
    bool spaceHeld;  // GetKeyState(VK_SPACE)
};

// The stand-in's frame answers the plug-in's command ids (QuilloIds.h); its context menu
// has ids of its own.
enum FakeCommand : WORD {
    kContextSelect = 50001,
    kContextHide = 50002,
    kContextUnhide = 50003,
    kContextUngroup = 50004,
    kContextOpen = 50005,
};

constexpr const char* kHiddenText = "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel";
constexpr const char* kAboutCaption = "About Quillo View";

struct AppliedOptions {
    int createArrange = 1;
    int linkArrange = 2;
    int deleteArrange = 0;
    int groupArrange = 2;
    int alwaysMoveChildren = 0;
    int applies = 0;  // PSN_APPLY notifications seen
};

class FakeDiagram {
public:
    FakeDiagram();
    ~FakeDiagram();
    FakeDiagram(const FakeDiagram&) = delete;
    FakeDiagram& operator=(const FakeDiagram&) = delete;

    HWND frame = nullptr;
    HWND client = nullptr;
    HWND toolbarWindow = nullptr;  // the toolbar control's parent, as the toolbar dialog
    HWND toolbar = nullptr;

    std::vector<RecordedInput> input;          // mouse and wheel messages of the client
    std::vector<std::pair<WORD, WORD>> commands;  // (id, notification) reaching the dispatcher
    int contextChoice = -1;                    // what the last context menu returned
    int sizingCalls = 0;
    bool autoArrange = false;                  // shown as IDM_AUTO_ARRANGE's check on WM_INITMENU
    AppliedOptions options;
    int aboutResult = -1;                      // what the About box ended with
    std::string viewReport = R"({"visible":true,"magic":7,"allNodes":[]})";

    std::vector<UINT> InputMessages() const;

private:
    static LRESULT CALLBACK FrameProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ClientProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ToolbarWindowProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK ArrangePageProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK NavigationPageProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR CALLBACK AboutProc(HWND, UINT, WPARAM, LPARAM);

    LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnClientMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Dispatch(WORD id, WORD notification);
    void LayOut(int width, int height);
    void PaintClient();
    void ShowContextMenu();
    void ShowOptions();
    void ShowAbout();
    void FillToolbar();

    hostutil::UniqueAccelerators accelerators_;
    HIMAGELIST images_ = nullptr;
};

}  // namespace automationtest
