// The utility object, its panel page and the class descriptor; the module's view pointer.
#include "shell/QuilloUtil.h"

#include "base/Activity.h"
#include "base/Assertions.h"
#include "base/CaughtErrors.h"
#include "base/HandleCounts.h"
#include "base/ModalLoop.h"
#include "base/Module.h"
#include "model/NodeWindow.h"
#include "resources/QuilloIds.h"
#include "shell/LiveObjects.h"
#include "shell/QuilloView.h"

#include <new>

namespace quillo {
namespace {

QuilloUtil utility;
QuilloClassDesc classDesc;
QuilloView* view = nullptr;

// A loaded text as the host's interface takes it: null when the string does not exist.
const char* ModuleText(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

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

// The host is ending: the view goes while everything it uses still exists (its windows'
// owner, the scene, the undo system). The module's unload closes a view left open too, but
// a host may take its scene down before it unloads its plug-ins, every node's deletion then
// passing through the diagram first, or end without unloading them at all.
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

void CloseViewBeforeUnload() {
    if (view) QuilloUtil::DestroyView();
}

void QuilloUtil::BeginEditing(Interface* ip, UtilityPanel* panel) {
    hostInterface = ip;
    utilityHost = panel;
    if (!ip) return;
    const std::optional<std::string> title = GetString(IDS_PARAMETERS);
    panelPage = ip->AddPanelPage(ModuleInstance(), IDD_UTILITY_PAGE, PanelPageProc, ModuleText(title), 0, 0);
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
        Report(kViewNotMade);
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
// The host may keep the descriptor's names: each is the module's for its lifetime.
const char* QuilloClassDesc::ClassName() {
    static const std::optional<std::string> name = GetString(IDS_CLASS_NAME);
    return ModuleText(name);
}
Class_ID QuilloClassDesc::ClassID() { return QUILLO_CLASS_ID; }
const char* QuilloClassDesc::Category() {
    static const std::optional<std::string> category = GetString(IDS_CATEGORY);
    return ModuleText(category);
}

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
        NoteCaughtError("utility page procedure", message);
        return 0;
    }
}

}  // namespace quillo
