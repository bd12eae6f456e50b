// The scene explorer pane: the scene's tree of names in a window of its own, drawn from
// its rows (SceneExplorerRows) as they are on each paint, so it follows every change of the
// scene and costs only the rows it shows. It shows hidden, frozen and selected nodes; a
// branch's button opens and folds it; click, Ctrl+click and Shift+click change the host's
// selection.
#pragma once

#include "explorer/SceneExplorerRows.h"
#include "hostcore/Scene.h"
#include "hostutil/Win32Handles.h"
#include "windows/WindowBase.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace scenehost {

class SceneExplorer : public WindowBase<SceneExplorer> {
public:
    SceneExplorer() = default;
    SceneExplorer(const SceneExplorer&) = delete;
    SceneExplorer& operator=(const SceneExplorer&) = delete;
    ~SceneExplorer();

    bool Create(HWND parent, int controlId);

    // Follows the current scene afresh, its top levels open.
    void Rebuild();
    // Stops following the scene (before it is replaced or torn down).
    void Detach();
    bool IsAttached() const { return rows_.IsAttached(); }
    // The scene changed: the pane shows it on its next paint.
    void Refresh();

    // What the pane shows, for the status bar and for tests.
    // The node's row (-1 when it has none: inside a folded branch or not in the scene).
    int RowOf(hostcore::HostNode* node) { return rows_.RowOf(node); }
    size_t RowCount() { return rows_.Rows().size(); }
    std::vector<SceneExplorerRows::Row> Rows() { return rows_.Rows(); }
    // The label's rectangle (client coordinates) of the node's row; false without a row.
    bool LabelRect(hostcore::HostNode* node, RECT* rect);
    // The rectangle of the branch's button; false without a row or without children.
    bool ButtonRect(hostcore::HostNode* node, RECT* rect);
    std::string ItemText(hostcore::HostNode* node);
    bool ItemShownSelected(hostcore::HostNode* node);
    bool IsOpen(hostcore::HostNode* node) const { return rows_.IsOpen(node); }
    // Opens the node's branch; false when it has no row.
    bool Expand(hostcore::HostNode* node);
    void Collapse(hostcore::HostNode* node);
    size_t OpenCount() const { return rows_.OpenCount(); }
    int FirstShownRow() const { return top_; }

    // A click on a node's row (null: beside every row) with the modifier keys.
    void Click(hostcore::HostNode* node, bool control, bool shift);

    // The painter of WM_PAINT, reusable on any DC (WM_PRINTCLIENT, tests).
    void PaintContent(HDC dc, const RECT& area);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Hit {
        hostcore::HostNode* node = nullptr;
        bool onButton = false;
        bool onLabel = false;
    };

    void OnPaint();
    void OnSize();
    void OnButtonDown(int x, int y, WPARAM keys);
    void OnScroll(int bar, int request);
    void OnWheel(int delta);
    void ScrollTo(int top, int left);
    void UpdateScrollBars();
    int RowHeight();
    int VisibleRowCount();
    int LabelWidth(HDC dc, const std::string& text);
    Hit HitTest(int x, int y);
    RECT RowRect(int row);
    HFONT Font() const;
    HFONT BoldFont();
    std::vector<hostcore::HostNode*> RowRange(hostcore::HostNode* from, hostcore::HostNode* to);

    SceneExplorerRows rows_;
    HFONT font_ = nullptr;  // set by WM_SETFONT, not owned
    hostutil::UniqueFont boldFont_;
    int rowHeight_ = 0;
    int top_ = 0;   // the first row shown
    int left_ = 0;  // pixels scrolled to the left
    // Where a Shift+click's range starts: the node last clicked, forgotten with the rows it
    // was clicked among (their generation).
    hostcore::HostNode* anchor_ = nullptr;
    uint64_t anchorGeneration_ = 0;
};

}  // namespace scenehost
