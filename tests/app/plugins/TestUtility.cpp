// A well-behaved test plug-in library: two utilities ("TestUtil", "SecondUtil"), each
// adding page 101 of this module while it is being edited, and one geometry class that
// the host must not list. The page's buttons: 1001 counts presses, 1003 asks the host to
// close the utility from inside the page; mouse messages go to the host's panel.
#include "HostSdk.h"

#include "TestUtilityIds.h"

namespace {

HINSTANCE g_module = nullptr;
int g_showPresses = 0;
// Every text answered from one buffer, each answer overwriting the last, as plug-ins
// that load their strings from resources do.
char g_text[256];

const char* SharedText(const char* text) {
    lstrcpynA(g_text, text, sizeof g_text);
    return g_text;
}

class TestUtility;
INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

class TestUtility : public UtilityObject {
public:
    explicit TestUtility(const char* title) : title_(title) {}
    void BeginEditing(Interface* ip, UtilityPanel* panel) override {
        ip_ = ip;
        panel_ = panel;
        page_ = ip->AddPanelPage(g_module, IDD_TEST_PAGE, &PageProcedure, title_, reinterpret_cast<LPARAM>(this), 0);
    }
    void EndEditing(Interface* ip, UtilityPanel*) override {
        ip->RemovePanelPage(page_);
        page_ = nullptr;
        ip_ = nullptr;
        panel_ = nullptr;
    }
    void SelectionSetChanged(Interface*, UtilityPanel*) override {}
    void DeleteThis() override {}
    void SetStartupParam(CStr) override {}

    Interface* ip_ = nullptr;
    UtilityPanel* panel_ = nullptr;
    HWND page_ = nullptr;

private:
    const char* title_;
};

TestUtility g_first("Test Page");
TestUtility g_second("Second Page");

INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(page, DWLP_USER, lParam);
        return TRUE;
    }
    auto* utility = reinterpret_cast<TestUtility*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!utility) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_TEST_SHOW) ++g_showPresses;
        if (LOWORD(wParam) == IDC_TEST_CLOSE && utility->panel_) utility->panel_->CloseUtility();
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (utility->ip_) utility->ip_->PanelMouseMessage(page, message, wParam, lParam);
        return TRUE;
    default: return FALSE;
    }
}

class TestClassDesc : public ClassDescriptor {
public:
    TestClassDesc(const char* name, SClass_ID superClass, UtilityObject* object)
        : name_(name), superClass_(superClass), object_(object) {}
    int IsPublic() override { return 1; }
    void* Create(int) override { return object_; }
    int BeginCreate(Interface*) override { return 0; }
    int EndCreate(Interface*) override { return 0; }
    const char* ClassName() override { return SharedText(name_); }
    SClass_ID SuperClassID() override { return superClass_; }
    Class_ID ClassID() override { return Class_ID(0x1234, superClass_); }
    const char* Category() override { return SharedText("Tests"); }
    int OkToCreate(Interface*) override { return 1; }
    int HasClassParams() override { return 0; }
    void EditClassParams(HWND) override {}
    void ResetClassParams(int) override {}
    int ActionTableCount() override { return 0; }
    int ParameterBlockCount() override { return 0; }
    int IsManipulatorClass() override { return 0; }

private:
    const char* name_;
    SClass_ID superClass_;
    UtilityObject* object_;
};

TestClassDesc g_firstDesc("TestUtil", UTILITY_CLASS_ID, &g_first);
TestClassDesc g_geometryDesc("TestGeometry", GEOMOBJECT_CLASS_ID, nullptr);
TestClassDesc g_secondDesc("SecondUtil", UTILITY_CLASS_ID, &g_second);

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD, LPVOID) {
    g_module = module;
    return TRUE;
}

extern "C" {
__declspec(dllexport) const char* LibDescription() { return "scenehost test utilities"; }
__declspec(dllexport) int LibNumberClasses() { return 3; }
__declspec(dllexport) ClassDescriptor* LibClassDesc(int i) {
    switch (i) {
    case 0: return &g_firstDesc;
    case 1: return &g_geometryDesc;
    case 2: return &g_secondDesc;
    default: return nullptr;
    }
}
__declspec(dllexport) ULONG LibVersion() { return 0x07D00500; }
// For the tests: how often the page's "Show" button was pressed.
__declspec(dllexport) int TestUtilShowPresses() { return g_showPresses; }
}
