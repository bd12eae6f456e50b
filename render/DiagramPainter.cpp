// Painting of the diagram: buffering and background, then the three passes over what the
// index finds in the update rectangle, with the width fit of every shown box on the paints
// after the boxes moved.
#include "render/DiagramPainter.h"

#include "base/Handles.h"
#include "render/BoxAppearance.h"
#include "render/BoxMarks.h"
#include "render/LinkDrawing.h"
#include "render/PaintLabels.h"

namespace quillo {
namespace {

// A box whose fit moves it on every paint for longer than this is not left to the index's
// margins (never seen: fits settle within four).
constexpr int kMaxUnsettledFits = 6;

bool Shown(const QuilloClient& client, int category) { return (category & static_cast<int>(client.filterMask)) != 0; }

// Whether the line's bounding rectangle, with its arrowhead, meets the update rectangle:
// one that does not would be clipped away entirely.
bool LineMeets(const NodeWindow& a, const NodeWindow& b, const RECT& update) {
    const Bounds area{static_cast<float>(update.left), static_cast<float>(update.right), static_cast<float>(update.top),
                      static_cast<float>(update.bottom)};
    return LineBounds(a.Box(), b.Box(), kLineReach).Meets(area);
}

bool CoversArea(const RECT& update, const RECT& area) {
    return update.left <= area.left && update.top <= area.top && update.right >= area.right &&
           update.bottom >= area.bottom;
}

void FillBackground(HDC dc, const RECT& update) {
    RECT r = update;
    InflateRect(&r, 1, 1);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

}  // namespace

const DiagramIndex& DiagramPainter::Index(QuilloClient& client) {
    if (!index_.IsCurrentFor(client)) index_.Build(client);
    return index_;
}

void DiagramPainter::Settle(QuilloClient& client) {
    NodeWindow* root = client.RootWindow();
    if (!root || (!NextPaintWalksAll(client) && index_.IsCurrentFor(client))) return;
    MemoryDc dc = MakeCompatibleDc(nullptr);
    if (!dc) return;
    const int fontHeight = PaintFontHeight(root->BoxHeight());
    Font font = CreateLabelFont(fontHeight);
    SelectGuard fontSelected(dc.get(), font.get());
    const unsigned long long before = client.GeometryRevision();
    index_.Build(client);
    FitEveryWidth(client, PaintFit(dc.get(), fontHeight), fontHeight);
    if (client.GeometryRevision() != before) client.InvalidateClient(nullptr, true);
}

bool DiagramPainter::FittedAt(const QuilloClient& client, unsigned long long revision) const {
    const NodeWindow* root = client.RootWindow();
    return fittedClient_ == &client && fittedRevision_ == revision && fittedFilter_ == client.filterMask &&
           fittedMaterialNames_ == client.showMaterialNames &&
           !(root && fittedFontHeight_ != PaintFontHeight(root->BoxHeight()));
}

bool DiagramPainter::NextPaintWalksAll(const QuilloClient& client) const {
    return !FittedAt(client, client.GeometryRevision());
}

void DiagramPainter::BoxesMoved(QuilloClient& client, unsigned long long before,
                                const std::vector<NodeWindow*>& moved) {
    if (!FittedAt(client, before) || !index_.Translate(client, before, moved)) return;
    fittedRevision_ = movedRevision_ = client.GeometryRevision();
}

bool DiagramPainter::MustEraseWithoutBuffer(const QuilloClient& client) const {
    if (paintedClient_ != &client) return false;
    return (paintedMaterialNames_ && !client.showMaterialNames) || (paintedFilter_ & ~client.filterMask) != 0;
}

void DiagramPainter::Paint(QuilloClient& client, HDC dc, const PAINTSTRUCT& paint) {
    HWND window = client.ClientWindow();
    if (!window || !dc) return;
    RECT area{};
    GetClientRect(window, &area);
    const RECT& update = paint.rcPaint;
    const bool wholeAreaErased = paint.fErase && CoversArea(update, area);
    // Without the buffer, boxes that became narrower or went would stay on the screen
    // where nothing paints over them.
    bool fill = paint.fErase || (!client.doubleBuffer && MustEraseWithoutBuffer(client));
    {
        MemoryDc memory;
        Bitmap bitmap;
        if (client.doubleBuffer) {
            memory = MakeCompatibleDc(dc);
            if (memory) bitmap = MakeCompatibleBitmap(dc, area.right, area.bottom);
        }
        // The bitmap starts with no picture: it is always given the background.
        HDC target = bitmap ? memory.get() : dc;
        if (bitmap) fill = true;
        SelectGuard bitmapSelected(bitmap ? memory.get() : nullptr, bitmap.get());
        if (fill) FillBackground(target, update);
        if (NodeWindow* root = client.RootWindow()) {
            Font font = CreateLabelFont(PaintFontHeight(root->BoxHeight()));
            SelectGuard fontSelected(target, font.get());
            SelectGuard penSelected(target, GetStockObject(BLACK_PEN));
            PaintPasses(client, target, update, wholeAreaErased);
        }
        if (bitmap) BitBlt(dc, 0, 0, area.right, area.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    paintedClient_ = &client;
    paintedFilter_ = client.filterMask;
    paintedMaterialNames_ = client.showMaterialNames;
}

void DiagramPainter::PaintPasses(QuilloClient& client, HDC dc, const RECT& update, bool wholeAreaErased) {
    const int fontHeight = PaintFontHeight(client.RootWindow()->BoxHeight());
    const PaintFit fit(dc, fontHeight);
    // A paint that erases the whole area follows a change of the view; walking every box
    // then also covers a change that did not bump the revision. The paint that follows a
    // move the index took in place only draws.
    const bool afterMove = client.GeometryRevision() == movedRevision_;
    const bool walkAll = (wholeAreaErased && !afterMove) || NextPaintWalksAll(client) || !index_.IsCurrentFor(client);
    if (walkAll) index_.Build(client);
    DrawLinks(dc, update);
    SelectGuard whitePen(dc, GetStockObject(WHITE_PEN));
    DrawTargetLinks(dc, update);
    if (walkAll)
        FitEveryWidth(client, fit, fontHeight);
    else
        RefitUnsettled(client, fit);
    DrawBoxes(client, dc, update);
    DrawBoxMarks(client, dc, update);
}

void DiagramPainter::DrawLinks(HDC dc, const RECT& update) const {
    index_.LinesMeeting(update, [&](int rank) {
        const NodeWindow& w = *index_.Box(rank);
        if (index_.HasLine(rank) && w.parent && LineMeets(*w.parent, w, update)) DrawLink(dc, *w.parent, w, false);
        return true;
    });
}

void DiagramPainter::DrawTargetLinks(HDC dc, const RECT& update) const {
    index_.TargetLinksMeeting(update, [&](int i) {
        const DiagramIndex::TargetLink& t = index_.TargetLinks()[i];
        if (LineMeets(*t.source, *t.end, update)) DrawLink(dc, *t.source, *t.end, true);
        return true;
    });
}

void DiagramPainter::DrawBoxes(const QuilloClient& client, HDC dc, const RECT& update) const {
    index_.BoxesMeeting(update, [&](int rank) {
        if (Shown(client, index_.Category(rank))) DrawBox(*index_.Box(rank), dc, update, client.colourMode);
        return true;
    });
}

void DiagramPainter::FitEveryWidth(QuilloClient& client, const PaintFit& fit, int fontHeight) {
    unsettled_.clear();
    const unsigned long long before = client.GeometryRevision();
    {
        BoxEdit edit(client);
        for (int rank = 1; rank < index_.Count(); ++rank) {
            if (!Shown(client, index_.Category(rank))) continue;
            NodeWindow& w = *index_.Box(rank);
            if (!w.node || w.IsRootBox()) continue;
            if (!fit.Fit(w)) unsettled_.push_back({&w, 1});
        }
    }
    if (client.GeometryRevision() != before) index_.RebuildBounds();
    fittedClient_ = &client;
    fittedRevision_ = client.GeometryRevision();
    fittedFilter_ = client.filterMask;
    fittedMaterialNames_ = client.showMaterialNames;
    fittedFontHeight_ = fontHeight;
}

void DiagramPainter::RefitUnsettled(QuilloClient& client, const PaintFit& fit) {
    if (unsettled_.empty()) return;
    bool covered = true;
    size_t kept = 0;
    {
        BoxEdit edit(client);
        for (Unsettled& u : unsettled_) {
            if (fit.Fit(*u.box)) continue;
            covered = covered && ++u.fits <= kMaxUnsettledFits;
            unsettled_[kept++] = u;
        }
    }
    unsettled_.resize(kept);
    if (covered) {
        // Within the index's margins: the boxes stay where the index has them.
        index_.Adopt(client);
        fittedRevision_ = client.GeometryRevision();
    } else {
        index_.RebuildBounds();
    }
}

}  // namespace quillo
