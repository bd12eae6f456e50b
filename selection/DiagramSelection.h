// DiagramSelection: the operations on the diagram's selection table and the requests that
// pass the selection on to the host (AutoSync's diagram-to-host direction).
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class DiagramSelection {
public:
    explicit DiagramSelection(QuilloClient& client) : client_(client) {}

    void AddToSelection(NodeWindow* w, bool push);
    void RemoveFromSelection(NodeWindow* w, bool hostToo);
    void ClearSelection(bool invalidate);
    void PushSelection(const NodeList& windows, int flag);
    void HostDeselectNode(NodeWindow* w, bool redraw);
    void RedrawViewports();

private:
    QuilloClient& client_;
};

}  // namespace quillo
