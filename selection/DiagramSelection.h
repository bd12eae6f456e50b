// DiagramSelection: the operations on the diagram's selection table (add, remove, all,
// none, invert, the region operations of the rubber band), the requests that pass the
// selection on to the host (AutoSync's diagram-to-host direction), switching AutoSync,
// and what the selection does when the host reports a node's selection changed.
//
// Membership in the table is one comparison (NodeList), and an operation over many boxes
// merges their repaint requests into one (RepaintBatch), so every operation here is
// linear in the boxes it visits.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

// Which selection survives when AutoSync is switched on (the AutoSync button's faces).
enum AutoSyncKeep : int { KEEP_HOST_SELECTION = 0, KEEP_DIAGRAM_SELECTION = 1 };

class DiagramSelection {
public:
    explicit DiagramSelection(QuilloClient& client) : client_(client) {}

    // Appends w unless it is selected already or its category is hidden; with push, and
    // the host not having w's node selected, passes the whole selection to the host.
    void AddToSelection(NodeWindow* w, bool push);
    // Takes w out; with hostToo the host deselects w's node as well, AutoSync or not.
    void RemoveFromSelection(NodeWindow* w, bool hostToo);
    void SelectAll();
    void SelectNone(bool invalidate);
    void ClearSelection(bool invalidate);
    void InvertSelection(int flag);
    // The drawn boxes of shown categories that the region holds (window mode) or touches
    // (crossing mode, the client's crossingSelect); true when any did. Boxes folded into a
    // collapsed box are not drawn.
    bool SelectRegion(const RECT& region);
    bool DeselectRegion(const RECT& region);

    // As a click of the Select tool on w: w alone is selected (adding: w is added, as with
    // Ctrl), passed to the host with AutoSync.
    void SelectAsClick(NodeWindow* w, bool adding);
    // As a click on each of boxes, and with withDescendants on each of their drawn
    // descendants too (those not folded into a collapsed box): they replace the selection
    // (adding: they are added), passed to the host with AutoSync.
    void SelectBoxes(const Tab<NodeWindow*>& boxes, bool withDescendants, bool adding);

    // Requests to the host.
    void PushSelection(const NodeList& windows, int flag);
    void PushDeselection(const Tab<NodeWindow*>& windows, int flag);
    void HostClearSelection(int flag);
    void HostDeselectNode(NodeWindow* w, bool redraw);
    void RedrawViewports();

    // Switches AutoSync; switching it on first makes the two selections equal, keeping the
    // host's or the diagram's. Returns the previous state.
    bool SetAutoSync(int keep, bool on);
    // Lists every box whose node the host has selected (the table is empty before).
    void PullHostSelection();

    // The host reports that w's node was selected or deselected: with AutoSync on, the box
    // follows, without a word back to the host.
    void FollowHostSelection(NodeWindow& w);

private:
    QuilloClient& client_;
};

}  // namespace quillo
