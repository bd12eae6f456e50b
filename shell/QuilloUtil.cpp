// The utility object, its panel page and the class descriptor; the module's view pointer.
#include "shell/QuilloUtil.h"

#include "base/Activity.h"
#include "base/HandleCounts.h"
#include "base/ModalLoop.h"
#include "base/Module.h"
#include "model/NodeWindow.h"
#include "resources/QuilloIds.h"
#include "shell/LiveObjects.h"
#include "shell/QuilloView.h"

#include <cstring>
#include <new>

namespace quillo {
namespace {

QuilloUtil utility;
QuilloClassDesc classDesc;
QuilloView* view = nullptr;

// The descriptor's names are copied out of GetString's one buffer, so that a host which
// keeps the class name while it asks for the category still reads the class name.
char classNameText[256];
char categoryText[256];

const char* CopyOfString(int id, char (&text)[256]) {
    const char* s = GetString(id);
    if (!s) return nullptr;
    std::strncpy(text, s, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    return text;
}

void OnPageCommand(int id) {
    switch (id) {
    case IDC_SHOW:
        utility.ShowView();
        break;
    case IDC_HIDE:
        utility.HideView();
        break;
    case IDC_CLOSE:
        utility.CloseView();
        break;
    default:
        break;
    }
}

// The host is ending: the view goes while everything it uses still exists.
void OnHostShutdown(void*, NotifyInfo*) { utility.CloseView(); }

// The host scrolls its command panel with the page's mouse messages.
void OnPageMouse(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (utility.hostInterface) utility.hostInterface->PanelMouseMessage(page, message, wParam, lParam);
}

}  // namespace

QuilloUtil& TheUtility() { return utility; }
QuilloClassDesc& TheClassDesc() { return classDesc; }
QuilloView* TheView() { return view; }

void ForgetHostNotifications() { UnRegisterNotification(OnHostShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN); }

void QuilloUtil::BeginEditing(Interface* ip, UtilityPanel* panel) {
    hostInterface = ip;
    utilityHost = panel;
    if (ip) panelPage = ip->AddPanelPage(ModuleInstance(), IDD_UTILITY_PAGE, PanelPageProc, GetString(IDS_PARAMETERS), 0, 0);
}

void QuilloUtil::EndEditing(Interface* ip, UtilityPanel*) {
    Interface* pageHost = hostInterface ? hostInterface : ip;
    hostInterface = nullptr;
    utilityHost = nullptr;
    if (pageHost && panelPage) pageHost->RemovePanelPage(panelPage);
    panelPage = nullptr;
}

void QuilloUtil::ShowView() {
    // "Show" pressed after "Close" while a modal loop of the view is open: the last word wins.
    ModalLoop::Cancel(DestroyView);
    if (view) {
        view->Show();
        return;
    }
    view = new (std::nothrow) QuilloView(hostInterface);
    if (!view) {
        assert1(227, "Quillo");
        return;
    }
    RegisterNotification(OnHostShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
    view->Show();
    view->BuildDiagram();
}

void QuilloUtil::HideView() {
    if (view) view->Hide();
}

void QuilloUtil::CloseView() {
    // Under a modal loop of the view (a message box, a menu, the options sheet) the view
    // goes once the loop has returned into it and out again.
    ModalLoop::RunWhenNoneRunning(DestroyView);
}

void QuilloUtil::DestroyView() {
    QuilloView* closing = view;
    view = nullptr;
    if (closing) UnRegisterNotification(OnHostShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
    delete closing;
    // What the module still holds once its view is gone: nothing but undo records the
    // host keeps, unless something leaks.
    TraceLiveObjects();
}

void* QuilloClassDesc::Create(int) { return &utility; }
const char* QuilloClassDesc::ClassName() { return CopyOfString(IDS_CLASS_NAME, classNameText); }
Class_ID QuilloClassDesc::ClassID() { return QUILLO_CLASS_ID; }
const char* QuilloClassDesc::Category() { return CopyOfString(IDS_CATEGORY, categoryText); }

INT_PTR CALLBACK PanelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcedureScope scope;
    try {
        switch (message) {
        case WM_INITDIALOG:
        case WM_DESTROY:
            return 1;
        case WM_COMMAND:
            OnPageCommand(LOWORD(wParam));
            return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            OnPageMouse(page, message, wParam, lParam);
            return 1;
        default:
            return 0;
        }
    } catch (...) {
        return 0;
    }
}

}  // namespace quillo
