// TreeLayout: gives every box its size and its place. The whole diagram is laid out as a
// top-down tree at the reference scale (boxes 15 high): each subtree takes a strip as wide
// as its children need, each parent is centred over its strip, levels are 75 pixels
// apart. Two local arrangements serve the scene events: one new box beside its parent's
// subtree, and one subtree again where it stands.
#pragma once

#include "layout/BoxSizing.h"
#include "model/QuilloClient.h"

namespace quillo {

// The children tables a layout walks: the windows' own, or as they stood at some earlier
// moment (the scene synchronisation keeps those while an arrangement is put off).
class ChildrenView {
public:
    virtual int Count(const NodeWindow& w) const = 0;
    virtual NodeWindow* At(const NodeWindow& w, int i) const = 0;

protected:
    ~ChildrenView() = default;
};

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
    // The same over the tables of view.
    float LayoutSubtree(NodeWindow* box, int x, int y, const ChildrenView& view);

    // The pieces of LayoutSubtree, for code that follows a layout without making it: a
    // box's span given the sum of its children's spans; the strip start of a child whose
    // earlier siblings' spans add up to sum; the top of a box's children.
    static float SpanOf(const NodeWindow& box, float childrenSum);
    static int ChildStripStart(int x, float sum);
    static int ChildTop(int y);
    // refreshView false leaves repainting and the scroll bars to the caller (the scene
    // synchronisation brings them up to date once after a burst of events).
    void ArrangeAll(bool zoomToFit, bool refreshView = true);
    void PlaceBesideParent(NodeWindow* box);
    void ArrangeSubtree(NodeWindow* box, bool refreshView = true);
    // The second of PlaceBesideParent's two steps, without the scroll bars: once the box
    // has taken its parent's rectangle (NodeWindow::TakeParentBox), given the bounds of
    // the parent's subtree as they are with the box there, it is sized and put beside
    // them. measure, when given, is a kept reference DC.
    void PlaceBesideBounds(NodeWindow* box, Bounds parentSubtree, const ReferenceMeasure* measure = nullptr);

private:
    QuilloClient& client_;
};

}  // namespace quillo
