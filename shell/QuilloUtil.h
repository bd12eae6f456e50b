// The plug-in's one class: the utility object QuilloUtil with its command-panel page
// ("Show", "Hide", "Close"), and its class descriptor QuilloClassDesc.
#pragma once

#include "HostSdk.h"

namespace quillo {

class QuilloView;

class QuilloUtil : public UtilityObject {
public:
    void BeginEditing(Interface* ip, UtilityPanel* panel) override;
    void EndEditing(Interface* ip, UtilityPanel* panel) override;
    void SelectionSetChanged(Interface*, UtilityPanel*) override {}
    void DeleteThis() override {}  // the object is static
    void SetStartupParam(CStr) override {}

    // The page's buttons.
    void ShowView();
    void HideView();
    void CloseView();
    static void DestroyView();

    UtilityPanel* utilityHost = nullptr;
    Interface* hostInterface = nullptr;
    HWND panelPage = nullptr;
};

class QuilloClassDesc : public ClassDescriptor {
public:
    int IsPublic() override { return 1; }
    void* Create(int loading) override;
    int BeginCreate(Interface*) override { return 0; }
    int EndCreate(Interface*) override { return 0; }
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override;
    const char* Category() override;
    int OkToCreate(Interface*) override { return 1; }
    int HasClassParams() override { return 0; }
    void EditClassParams(HWND) override {}
    void ResetClassParams(int) override {}
    int ActionTableCount() override { return 0; }
    int ParameterBlockCount() override { return 0; }
    int IsManipulatorClass() override { return 0; }
};

QuilloUtil& TheUtility();
QuilloClassDesc& TheClassDesc();
// The module's one view, or null when none exists.
QuilloView* TheView();
// The module is being unloaded: the host must not call into it any more.
void ForgetHostNotifications();
// The module is being unloaded with its view still there: the view goes first.
void CloseViewBeforeUnload();

// The panel page's dialog procedure (dialog 101).
INT_PTR CALLBACK PanelPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quillo
