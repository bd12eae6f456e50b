// TreeLayout: gives every box its size and its place. The whole diagram is laid out as a
// top-down tree at the reference scale (boxes 15 high): each subtree takes a strip as wide
// as its children need, each parent is centred over its strip, levels are 75 pixels
// apart. Two local arrangements serve the scene events: one new box beside its parent's
// subtree, and one subtree again where it stands.
#pragma once

#include "layout/BoxSizing.h"
#include "layout/Bounds.h"
#include "model/QuilloClient.h"

namespace quillo {

class TreeLayout {
public:
    explicit TreeLayout(QuilloClient& client) : client_(client) {}

    // With a box, sizes that box only (from its parent's rectangle); with none, every box.
    void SizeBoxes(NodeWindow* box);
    // SizeBoxes of one box, measured with the reference font.
    static void SizeBox(NodeWindow* box, const LabelMeasurer& measurer);
    // Lays out box's subtree in the strip starting at x with the box's top at y; returns
    // the strip's width.
    float LayoutSubtree(NodeWindow* box, int x, int y);
    // refreshView false leaves repainting and the scroll bars to the caller (the scene
    // synchronisation brings them up to date once after a burst of events).
    void ArrangeAll(bool zoomToFit, bool refreshView = true);
    void PlaceBesideParent(NodeWindow* box);
    void ArrangeSubtree(NodeWindow* box, bool refreshView = true);
    // The two steps of PlaceBesideParent without the scroll bars: the box takes its
    // parent's rectangle; then, given the bounds of the parent's subtree as they are with
    // the box there, it is sized and put beside them.
    // measure, when given, is a kept reference DC.
    static void TakeParentBox(NodeWindow* box);
    void PlaceBesideBounds(NodeWindow* box, Bounds parentSubtree, const ReferenceMeasure* measure = nullptr);

private:
    QuilloClient& client_;
};

}  // namespace quillo
