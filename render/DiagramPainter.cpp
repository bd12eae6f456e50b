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
    if (!index_.IsCurrentFor(client)) index_.Build(client);
    UseLabelsOf(client);
    FitEveryWidth(client, LabelMeasurer(dc.get()), fontHeight);
    if (client.GeometryRevision() != before) client.InvalidateClient(nullptr, true);
}

bool DiagramPainter::FittedAt(const QuilloClient& client, unsigned long long revision) const {
    const NodeWindow* root = client.RootWindow();
    return fittedClient_ == &client && fittedRevision_ == revision && fittedFilter_ == client.filterMask &&
           fittedMaterialNames_ == client.showMaterialNames &&
           !(root && fittedFontHeight_ != PaintFontHeight(root->BoxHeight()));
}

bool DiagramPainter::NextPaintWalksAll(const QuilloClient& client) const {
    return !FittedAt(client, client.GeometryRevision()) || !index_.IsCurrentFor(client);
}

void DiagramPainter::UseLabelsOf(const QuilloClient& client) {
    if (labelsClient_ == client.Serial()) return;
    labels_.Forget();
    labelsClient_ = client.Serial();
}

void DiagramPainter::NoteFitted(const QuilloClient& client) {
    fittedRevision_ = client.GeometryRevision();
    fittedLayout_ = client.LayoutRevision();
    fittedMap_ = client.ViewMapSinceLayout();
}

void DiagramPainter::BoxesMoved(QuilloClient& client, unsigned long long before,
                                const std::vector<NodeWindow*>& moved) {
    if (!FittedAt(client, before) || !index_.Translate(client, fittedLayout_, fittedMap_, moved)) return;
    NoteFitted(client);
}

bool DiagramPainter::MustEraseWithoutBuffer(const QuilloClient& client) const {
    if (paintedClient_ != &client) return false;
    return (paintedMaterialNames_ && !client.showMaterialNames) || (paintedFilter_ & ~client.filterMask) != 0;
}

void DiagramPainter::Paint(QuilloClient& client, HDC dc, const PAINTSTRUCT& paint, bool keepBuffer) {
    HWND window = client.ClientWindow();
    if (!window || !dc) return;
    RECT area{};
    GetClientRect(window, &area);
    const RECT& update = paint.rcPaint;
    // Without the buffer, boxes that became narrower or went would stay on the screen
    // where nothing paints over them.
    bool fill = paint.fErase || (!client.doubleBuffer && MustEraseWithoutBuffer(client));
    {
        // The buffer covers the update rectangle (grown by the background's pixel of
        // overlap) and no more: its origin is moved there, so the passes draw in client
        // coordinates and only what is repainted is made and copied.
        RECT buffer = update;
        InflateRect(&buffer, 1, 1);
        IntersectRect(&buffer, &buffer, &area);
        MemoryDc memory;
        Bitmap bitmap;
        HDC buffered = nullptr;
        if (client.doubleBuffer && !IsRectEmpty(&buffer)) {
            if (keepBuffer) {
                buffered = buffer_.Take(dc, area.right, area.bottom);
            } else {
                memory = MakeCompatibleDc(dc);
                if (memory) bitmap = MakeCompatibleBitmap(dc, buffer.right - buffer.left, buffer.bottom - buffer.top);
                if (bitmap) buffered = memory.get();
            }
        }
        SelectGuard bitmapSelected(bitmap ? memory.get() : nullptr, bitmap.get());
        // The bitmap's picture is not this paint's: it is always given the background.
        HDC target = buffered ? buffered : dc;
        if (buffered) {
            fill = true;
            SetWindowOrgEx(target, buffer.left, buffer.top, nullptr);
        }
        if (fill) FillBackground(target, update);
        if (NodeWindow* root = client.RootWindow()) {
            Font font = CreateLabelFont(PaintFontHeight(root->BoxHeight()));
            SelectGuard fontSelected(target, font.get());
            SelectGuard penSelected(target, GetStockObject(BLACK_PEN));
            PaintPasses(client, target, update);
        }
        if (buffered)
            BitBlt(dc, buffer.left, buffer.top, buffer.right - buffer.left, buffer.bottom - buffer.top, buffered,
                   buffer.left, buffer.top, SRCCOPY);
    }
    paintedClient_ = &client;
    paintedFilter_ = client.filterMask;
    paintedMaterialNames_ = client.showMaterialNames;
}

void DiagramPainter::PaintPasses(QuilloClient& client, HDC dc, const RECT& update) {
    const int fontHeight = PaintFontHeight(client.RootWindow()->BoxHeight());
    UseLabelsOf(client);
    const LabelMeasurer measurer(dc);
    // The walk is made again when the tree or the layout changed (not for a zoom or a pan,
    // which the index follows through the view's map), or the host's time moved; every
    // box is fitted again after any change of the boxes, and on the paint after a walk.
    bool fitAll = !FittedAt(client, client.GeometryRevision());
    if (!index_.IsCurrentFor(client)) {
        index_.Build(client);
        fitAll = true;
    }
    DrawLinks(dc, update);
    SelectGuard whitePen(dc, GetStockObject(WHITE_PEN));
    DrawTargetLinks(dc, update);
    if (fitAll)
        FitEveryWidth(client, measurer, fontHeight);
    else
        RefitUnsettled(client, measurer, fontHeight);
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

void DiagramPainter::FitEveryWidth(QuilloClient& client, const LabelMeasurer& measurer, int fontHeight) {
    unsettled_.clear();
    ViewMap mapBefore;
    bool extentsKnown = false;
    Bounds walked, hidden;
    {
        BoxEdit edit(client);
        // The edit has paid what was owed, which may have changed the layout.
        if (!index_.IsCurrentFor(client)) index_.Build(client);
        mapBefore = client.ViewMapSinceLayout();
        extentsKnown = client.ExtentsCurrent();
        hidden = client.Extents().hidden;
        // One pass: each box fitted, then its rectangle taken for the index and the
        // extents; the windows themselves are read only for labels not measured before.
        labels_.Begin(client, measurer, fontHeight, index_.SlotLimit());
        const unsigned filter = client.filterMask;
        index_.RemakeBoxes([&](int rank) {
            const Box* at = index_.BoxAt(rank);
            Box b = *at;
            if (index_.Fittable(rank) && (index_.Category(rank) & filter) != 0) {
                const int units =
                    labels_.PassUnits(client, index_.Slot(rank), [&]() -> NodeWindow& { return *index_.Box(rank); });
                const Box fitted = FittedToUnits(b, units);
                if (fitted.left != b.left || fitted.right != b.right) {
                    edit.Write(at, fitted);
                    const Box again = FittedToUnits(fitted, units);
                    if (again.left != fitted.left || again.right != fitted.right)
                        unsettled_.push_back({index_.Box(rank), 1});
                    b = fitted;
                }
            }
            return b;
        });
        walked = index_.RemadeExtents();
    }
    index_.TakeRemadeBoxes(client, mapBefore);
    // The fit moved only the walk's boxes.
    if (extentsKnown) client.SetExtents(walked, hidden);
    fittedClient_ = &client;
    NoteFitted(client);
    fittedFilter_ = client.filterMask;
    fittedMaterialNames_ = client.showMaterialNames;
    fittedFontHeight_ = fontHeight;
}

bool DiagramPainter::FitAt(BoxEdit& edit, const Box* at, int units) {
    const Box fitted = FittedToUnits(*at, units);
    if (fitted.left == at->left && fitted.right == at->right) return true;
    edit.Write(at, fitted);
    const Box again = FittedToUnits(fitted, units);
    return again.left == fitted.left && again.right == fitted.right;
}

void DiagramPainter::RefitUnsettled(QuilloClient& client, const LabelMeasurer& measurer, int fontHeight) {
    if (unsettled_.empty()) return;
    bool covered = true;
    size_t kept = 0;
    ViewMap mapBefore;
    {
        BoxEdit edit(client);
        mapBefore = client.ViewMapSinceLayout();
        for (Unsettled& u : unsettled_) {
            NodeWindow& w = *u.box;
            const size_t slot = w.handle ? NodeHandleTable::SlotOf(w.handle) : LabelFits::kNoSlot;
            if (FitAt(edit, w.BoxAddress(), labels_.Units(client, slot, w, measurer, fontHeight))) continue;
            covered = covered && ++u.fits <= kMaxUnsettledFits;
            unsettled_[kept++] = u;
        }
    }
    unsettled_.resize(kept);
    if (covered) {
        // Within the index's margins: the boxes stay where the index has them.
        index_.Adopt(client, mapBefore);
        NoteFitted(client);
    } else {
        index_.RemakeBoxes([&](int rank) { return *index_.BoxAt(rank); });
        index_.TakeRemadeBoxes(client, mapBefore);
    }
}

}  // namespace quillo
