// TreeLayout: gives every box its size and its place. The whole diagram is laid out as a
// top-down tree at the reference scale (boxes 15 high): each subtree takes a strip as wide
// as its children need, each parent is centred over its strip, levels are 75 pixels
// apart. Two local arrangements serve the scene events: one new box beside its parent's
// subtree, and one subtree again where it stands.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class TreeLayout {
public:
    explicit TreeLayout(QuilloClient& client) : client_(client) {}

    // With a box, sizes that box only (from its parent's rectangle); with none, every box.
    void SizeBoxes(NodeWindow* box);
    // Lays out box's subtree in the strip starting at x with the box's top at y; returns
    // the strip's width.
    float LayoutSubtree(NodeWindow* box, int x, int y);
    void ArrangeAll(bool zoomToFit);
    void PlaceBesideParent(NodeWindow* box);
    void ArrangeSubtree(NodeWindow* box);

private:
    QuilloClient& client_;
};

}  // namespace quillo
