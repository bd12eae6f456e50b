// Hit testing: which box lies under a client point, which line to a parent passes within
// 2 pixels of it (the child end is returned), and the cursor the point shows for a tool.
// A box is a candidate while its category is shown and it is not an orphan. Of several
// candidates the one painted last wins: a child before its parent, a later child before
// an earlier one. Searches from the root's box go through the painter's spatial index;
// a search from a given start box walks that box's subtree.
#pragma once

#include "interaction/HoverTooltip.h"
#include "interaction/KeyState.h"
#include "model/QuilloClient.h"
#include "render/DiagramPainter.h"

namespace quillo {

class HitTest {
public:
    // tooltip may be null (no hover updates).
    HitTest(QuilloClient& client, DiagramPainter& painter, HoverTooltip* tooltip)
        : client_(client), painter_(painter), tooltip_(tooltip) {}

    // The topmost candidate box whose rectangle grown by 2 contains (x, y), or null; with
    // hover, the tooltip is moved onto it.
    NodeWindow* HitBox(int x, int y, bool hover, NodeWindow* start = nullptr);
    // The candidate box whose line to its parent passes within 2 pixels of (x, y), or null;
    // lines to the root's box are never found.
    NodeWindow* HitLink(int x, int y, bool hover, NodeWindow* start = nullptr);
    // The cursor for the point, the effective tool (1 to 5, anything else gives the arrow)
    // and the drag's feedback flag, from the plug-in module's cursors; Ctrl and Alt as
    // keys has them, or as they are now.
    HCURSOR CursorAt(int x, int y, int tool, bool feedback, const KeyState& keys);
    HCURSOR CursorAt(int x, int y, int tool, bool feedback) { return CursorAt(x, y, tool, feedback, KeyState::Read()); }
    // The resource number CursorAt loads.
    int CursorIdAt(int x, int y, int tool, bool feedback, const KeyState& keys);
    int CursorIdAt(int x, int y, int tool, bool feedback) { return CursorIdAt(x, y, tool, feedback, KeyState::Read()); }

    static bool PointInBox(const NodeWindow& box, int x, int y);
    // Traces the distance of every line it measures ("\nMind=%f").
    static bool PointOnLink(const NodeWindow& box, int x, int y);

private:
    bool Candidate(const NodeWindow& w, int category) const;
    NodeWindow* Found(NodeWindow* w, bool hover);
    template <class Test>
    NodeWindow* WalkFrom(NodeWindow* start, Test test);

    QuilloClient& client_;
    DiagramPainter& painter_;
    HoverTooltip* tooltip_;
};

}  // namespace quillo
