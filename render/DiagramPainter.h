// DiagramPainter: paints a client's diagram on any DC (the client window's paint DC, the
// DC of WM_PRINTCLIENT, a bitmap of a test), through an off-screen bitmap while the
// client double-buffers (covering the update rectangle only, and kept from one paint of the
// client window to the next): the background, the lines from parents to children, the target
// lines and the boxes, each pass in the walk order of the tree from the root's box.
//
// One per client window, kept between paints: it holds the spatial index of the boxes
// and lines (DiagramIndex), which it shares with the hit tests, and what the last paint
// left to do. A paint after the boxes moved (a new geometry revision, a filter or label
// change, another current time of the host) walks every box once, fits every shown box's width to its label as the paint
// font measures it, and builds the index anew; any other paint draws only what the index
// finds in the update rectangle, so its cost follows what is on screen, not the scene.
// The widths it leaves are those of a paint that fitted every box: a fit that has once
// settled changes nothing when repeated, and the few boxes whose fit has not settled yet
// (rounding far from the origin) are fitted again on every paint until it has.
#pragma once

#include "model/QuilloClient.h"
#include "render/DiagramIndex.h"
#include "render/PaintBuffer.h"
#include "render/PaintLabels.h"

#include <vector>

namespace quillo {

class DiagramPainter {
public:
    // Paints into dc what the paint structure asks for (its update rectangle and erase
    // flag). Nothing without a client window. The client window's own paints keep their
    // off-screen bitmap for the next (keepBuffer) until ReleaseBuffer.
    void Paint(QuilloClient& client, HDC dc, const PAINTSTRUCT& paint, bool keepBuffer = false);
    void ReleaseBuffer() { buffer_.Release(); }

    // The index of the client's boxes as they stand now, built first when they moved.
    const DiagramIndex& Index(QuilloClient& client);

    // The index and every shown box's width brought up to date as the next paint would do,
    // for pictures of the whole diagram drawn outside a paint; boxes whose width changed
    // are repainted. Nothing when all is current.
    void Settle(QuilloClient& client);

    // Whether the next paint walks every box (for tests and the benchmark).
    bool NextPaintWalksAll(const QuilloClient& client) const;

    // The boxes listed, and nothing else, were moved (translated) since the client's
    // revision before: when everything was up to date then, the index takes them in
    // place and the next paint draws only what it must, as after no change; the moved
    // boxes keep the widths they were fitted to. Otherwise the next paint walks all.
    void BoxesMoved(QuilloClient& client, unsigned long long before, const std::vector<NodeWindow*>& moved);

private:
    bool FittedAt(const QuilloClient& client, unsigned long long revision) const;
    void PaintPasses(QuilloClient& client, HDC dc, const RECT& update);
    // The fit state is the client's as it stands now.
    void NoteFitted(const QuilloClient& client);
    // The label fits kept are the client's (those of another client go).
    void UseLabelsOf(const QuilloClient& client);
    // The passes over what the index finds in the update rectangle: the lines from parents
    // to children (in the selected pen, the stock black one), the target lines (in the
    // stock white one) and the boxes.
    void DrawLinks(HDC dc, const RECT& update) const;
    void DrawTargetLinks(HDC dc, const RECT& update) const;
    void DrawBoxes(const QuilloClient& client, HDC dc, const RECT& update) const;
    // Every shown box's width fitted to its label in the paint font, in one box edit.
    void FitEveryWidth(QuilloClient& client, const LabelMeasurer& measurer, int fontHeight);
    // Fits the box kept at at to units box heights; true when fitting it again would
    // change nothing.
    static bool FitAt(BoxEdit& edit, const Box* at, int units);
    bool MustEraseWithoutBuffer(const QuilloClient& client) const;
    void RefitUnsettled(QuilloClient& client, const LabelMeasurer& measurer, int fontHeight);

    DiagramIndex index_;
    PaintBuffer buffer_;
    // The labels' fits and copies, for the client of that serial.
    LabelFits labels_;
    unsigned long long labelsClient_ = 0;
    // What the boxes were last fitted for.
    const QuilloClient* fittedClient_ = nullptr;
    unsigned long long fittedRevision_ = 0;
    // The client's layout revision and view map at fittedRevision_.
    unsigned long long fittedLayout_ = 0;
    ViewMap fittedMap_;
    unsigned fittedFilter_ = 0;
    bool fittedMaterialNames_ = false;
    int fittedFontHeight_ = 0;
    // Shown boxes whose fit has not settled yet, with how often each was fitted since.
    struct Unsettled {
        NodeWindow* box;
        int fits;
    };
    std::vector<Unsettled> unsettled_;
    // What the last paint showed (whether boxes may have become narrower or gone since).
    const QuilloClient* paintedClient_ = nullptr;
    unsigned paintedFilter_ = 0;
    bool paintedMaterialNames_ = false;
};

}  // namespace quillo
