// QuilloClient: the diagram's view state. Owns the client window, its tooltip, every
// node window in allNodes; holds the selection, the current tool and every option.
#pragma once

#include "HostSdk.h"
#include "model/NodeHandleTable.h"
#include "model/NodeWindow.h"

#include <memory>

namespace quillo {

class QuilloView;
struct Bounds;

// Tool codes.
enum ToolCode : int { TOOL_NONE = 0, TOOL_SELECT = 1, TOOL_PAN = 2, TOOL_ZOOM = 3, TOOL_MOVE = 4, TOOL_LINK = 5 };
// Arrange codes.
enum ArrangeCode : int { ARRANGE_OFF = 0, ARRANGE_NODE = 1, ARRANGE_PARENT = 2, ARRANGE_TREE = 3, ARRANGE_ALL = 4 };
// Colour modes are command numbers.
constexpr int COLOUR_STANDARD = 40026;
constexpr int COLOUR_OBJECT = 40027;
constexpr int COLOUR_MATERIAL = 40394;

class QuilloClient {
public:
    QuilloClient(QuilloView* owner, Interface* hostInterface);
    virtual ~QuilloClient();
    QuilloClient(const QuilloClient&) = delete;
    QuilloClient& operator=(const QuilloClient&) = delete;

    // Building.
    void CreateClientWindow();
    // The same inside a given frame window, below the given toolbar dialog (or at the top
    // when there is none); CreateClientWindow() takes both from the view.
    void CreateClientWindow(HWND frameWindow, HWND toolbarDialog);
    void FillNamedSelections();
    void BuildFromScene();
    void AddSubtree(NodeWindow* w);
    NodeWindow* CreateNodeWindow(SceneNode* sceneNode, NodeWindow* parentWindow);
    NodeWindow* FindNodeWindow(SceneNode* sceneNode) const;
    // Puts a NodeCreateRestore for w into the host's hold while one is active.
    void RecordCreation(NodeWindow* w);

    // Membership.
    int IndexInAllNodes(const NodeWindow* w) const;
    int IndexInSelection(const NodeWindow* w) const;
    void RemoveFromDiagram(NodeWindow* w);

    // Selection.
    void AddToSelection(NodeWindow* w, bool push);
    void RemoveFromSelection(NodeWindow* w, bool hostToo);
    void ClearSelection(bool invalidate);
    void PushSelection(Tab<NodeWindow*>& windows, int flag);
    void HostDeselectNode(NodeWindow* w, bool redraw);
    void RedrawViewports();

    // Layout.
    void SizeBoxes(NodeWindow* box);
    float LayoutSubtree(NodeWindow* box, int x, int y);
    void ArrangeAll(bool zoomToFit);
    void PlaceBesideParent(NodeWindow* box);
    void ArrangeSubtree(NodeWindow* box);

    // View transform.
    void ZoomAbout(float factor, int x, int y);
    void SubtreeBounds(NodeWindow* box, Bounds& bounds, bool includeSelf) const;
    void DiagramExtents(Bounds& bounds, bool selectedOnly) const;
    void ZoomExtents(bool selectedOnly);
    void PanBy(int dx, int dy, bool updateScrollBars);
    void UpdateScrollBars();
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);

    // Tools and commands.
    int SetToolMode(int tool, ICustToolbar* toolbar);
    LRESULT DispatchCommand(int id, int notification, LPARAM lParam);
    void DumpNodeWindows();

    // The client window's message handler.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnSize();
    void OnDestroy();
    void OnPaint();
    void OnMouseWheel(WPARAM wParam, LPARAM lParam);

    // Fields, in declaration order, with their defaults.
    HWND tooltipWindow = nullptr;
    int createArrange = ARRANGE_NODE;
    int deleteArrange = ARRANGE_OFF;
    int linkArrange = ARRANGE_PARENT;
    int groupArrange = ARRANGE_PARENT;
    bool alwaysMoveChildren = false;
    bool showMaterialNames = false;
    bool doubleBuffer = true;
    int colourMode = COLOUR_OBJECT;
    unsigned int filterMask = 0xFFFF;
    bool autoArrange = true;
    NodeWindow* contextNode = nullptr;
    bool autoSync = false;
    QuilloView* view = nullptr;
    HWND clientWindow = nullptr;
    Interface* host = nullptr;
    int toolMode = TOOL_NONE;
    int lastEditTool = TOOL_NONE;
    bool navigationTool = false;
    bool crossingSelect = true;
    Tab<NodeWindow*> allNodes;
    Tab<NodeWindow*> selection;

    // Every node window this client has made and not yet freed, listed or removed; the
    // chunks' handles resolve through it.
    NodeHandleTable handles;
    // Shared with undo records, which may outlive the client: holds this client until its
    // destructor starts, null from then on.
    std::shared_ptr<QuilloClient*> liveness = std::make_shared<QuilloClient*>(this);
    // Set while the destructor frees the node windows: their dropped references then only
    // mark them removed instead of searching the tables.
    bool tearingDown = false;
};

}  // namespace quillo
