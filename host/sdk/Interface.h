// The host application's interface as plug-ins see it, the class-descriptor protocol of
// plug-in libraries and the utility-panel protocol.
#pragma once

#include "CStr.h"
#include "HostExport.h"
#include "HostTypes.h"
#include "SceneNode.h"
#include "Tab.h"
#include <commctrl.h>

using NodeTab = Tab<SceneNode*>;

class Interface {
public:
    virtual ~Interface() = default;

    // Application windows and resources.
    virtual HWND GetMainWindow() = 0;
    virtual HFONT GetUIFont() = 0;
    virtual const char* GetDirectory(int which) = 0;  // HOST_DIR_HELP, ...; "" when unknown
    virtual int FlyOffDelay() = 0;                    // press-and-hold time of fly-off buttons, ms

    // Scene.
    virtual SceneNode* GetRootNode() = 0;
    virtual TimeValue GetCurrentTime() = 0;
    virtual DWORD GetHideFlags() = 0;
    virtual void RedrawViewports(TimeValue t, DWORD flags, ReferenceTarget* changed) = 0;
    virtual void RunCommand(int command) = 0;  // HOST_COMMAND_NODE_PROPERTIES, ...

    // Selection. Every node whose selection changes is notified synchronously
    // (REFMSG_TARGET_SELECTIONCHANGE) before these return.
    virtual void SelectNodes(NodeTab* nodes, int select, int redraw) = 0;
    virtual void DeselectNode(SceneNode* node, int redraw) = 0;
    virtual void ClearNodeSelection(int redraw) = 0;
    virtual int NamedSelectionSetCount() = 0;
    virtual const char* NamedSelectionSetName(int i) = 0;  // null when out of range

    // Groups of the nodes in a table.
    virtual SceneNode* GroupNodes(NodeTab* nodes, CStr* name, int select) = 0;
    virtual void UngroupNodes(NodeTab* nodes) = 0;
    virtual void ExplodeNodes(NodeTab* nodes) = 0;
    virtual void OpenGroup(NodeTab* nodes, int clearSelection) = 0;
    virtual void CloseGroup(NodeTab* nodes, int select) = 0;

    // Accelerator tables that the host's message loop translates while window is active.
    virtual void RegisterAccelerators(HWND window, HACCEL table) = 0;
    virtual void UnregisterAccelerators(HWND window, HACCEL table) = 0;

    // Command panel.
    virtual HWND AddPanelPage(HINSTANCE module, int dialogId, DLGPROC procedure, const char* title,
                              LPARAM param, DWORD flags) = 0;
    virtual void RemovePanelPage(HWND page) = 0;
    virtual void PanelMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The host's progress display, for a long operation of a plug-in: ProgressStart shows
    // the title with an empty bar, ProgressUpdate moves the bar (0 to 1000 per mille) and
    // keeps the display painted, ProgressEnd takes the bar away. Updates may come as often
    // as the work likes; the host shows them at its own pace. Calls outside a Start and
    // its End are ignored, and a second Start ends the first.
    virtual void ProgressStart(const char* title) = 0;
    virtual void ProgressUpdate(int permille) = 0;
    virtual void ProgressEnd() = 0;
};

// The one host interface of the running application.
CORE_API Interface* GetCOREInterface();

// The utility panel hosting a utility object.
class UtilityPanel {
public:
    virtual ~UtilityPanel() = default;
    virtual void CloseUtility() = 0;
};

// A utility plug-in's object (super class UTILITY_CLASS_ID).
class UtilityObject {
public:
    virtual void BeginEditing(Interface* ip, UtilityPanel* panel) = 0;
    virtual void EndEditing(Interface* ip, UtilityPanel* panel) = 0;
    virtual void SelectionSetChanged(Interface* ip, UtilityPanel* panel) = 0;
    virtual void DeleteThis() = 0;
    virtual void SetStartupParam(CStr param) = 0;

protected:
    ~UtilityObject() = default;
};

// Describes one plug-in class to the host.
class ClassDescriptor {
public:
    virtual int IsPublic() = 0;
    virtual void* Create(int loading) = 0;
    virtual int BeginCreate(Interface* ip) = 0;
    virtual int EndCreate(Interface* ip) = 0;
    virtual const char* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const char* Category() = 0;
    virtual int OkToCreate(Interface* ip) = 0;
    virtual int HasClassParams() = 0;
    virtual void EditClassParams(HWND parent) = 0;
    virtual void ResetClassParams(int fileReset) = 0;
    virtual int ActionTableCount() = 0;
    virtual int ParameterBlockCount() = 0;
    virtual int IsManipulatorClass() = 0;

protected:
    ~ClassDescriptor() = default;
};

// The four exports of a plug-in library, as the host looks them up.
using LibDescriptionFn = const char* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDescriptor* (*)(int);
using LibVersionFn = ULONG (*)();
