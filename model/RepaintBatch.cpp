// Merging of the model's repaint requests while an operation on many boxes runs, or while
// the host reports changes one node at a time.
#include "model/RepaintBatch.h"

#include "model/QuilloClient.h"

namespace quillo {
namespace {

long long repaintCalls = 0;
// Small requests since the last paint before the whole window is asked for instead.
constexpr int kPartialRepaintLimit = 64;

}  // namespace

long long RepaintCalls() { return repaintCalls; }

void PendingRepaint::Add(HWND window, const RECT* rect, bool eraseIt) {
    // Asked once per merged request: most boxes of a large diagram lie outside the window.
    if (!clipKnown) clipKnown = GetClientRect(window, &clip) != FALSE;
    RECT part = clip;
    if (rect && !IntersectRect(&part, rect, &clip)) return;
    if (!any) {
        area = part;
    } else {
        if (part.left < area.left) area.left = part.left;
        if (part.top < area.top) area.top = part.top;
        if (part.right > area.right) area.right = part.right;
        if (part.bottom > area.bottom) area.bottom = part.bottom;
    }
    any = true;
    erase = erase || eraseIt;
}

void QuilloClient::InvalidateClient(const RECT* r, bool erase, bool viewMapOnly) {
    if (!viewMapOnly) NoteLookChanged();
    HWND window = clientWindow_.get();
    if (!window) return;
    // Erasing applies to the whole update region, so a request is covered once the whole
    // window waits and erasing is asked for or not needed.
    if (RepaintCovers(erase)) return;
    if (repaints_.Merging())
        repaints_.Add(window, r, erase);
    else
        InvalidateNow(r, erase);
}

void QuilloClient::FlushRepaints() {
    repaints_.clipKnown = false;
    if (!repaints_.any) return;
    repaints_.any = false;
    const RECT area = repaints_.area;
    const bool erase = repaints_.erase;
    repaints_.erase = false;
    // All of the client area: a whole repaint, which later requests then need not add to.
    InvalidateNow(EqualRect(&area, &repaints_.clip) ? nullptr : &area, erase);
}

void QuilloClient::InvalidateNow(const RECT* r, bool erase) {
    HWND window = clientWindow_.get();
    if (!window || RepaintCovers(erase)) return;
    eraseRequested_ = eraseRequested_ || erase;
    ++repaintCalls;
    if (r && !wholeRepaint_ && ++partialRepaints_ <= kPartialRepaintLimit) {
        InvalidateRect(window, r, erase ? TRUE : FALSE);
        return;
    }
    InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
    wholeRepaint_ = true;
}

RepaintBatch::RepaintBatch(QuilloClient& client) : client_(client) { ++client_.PendingRepaints().depth; }

RepaintBatch::~RepaintBatch() {
    PendingRepaint& p = client_.PendingRepaints();
    if (--p.depth == 0 && !p.deferred) client_.FlushRepaints();
}

void DeferRepaints(QuilloClient& client) {
    PendingRepaint& p = client.PendingRepaints();
    HWND window = client.ClientWindow();
    if (p.deferred || !window) return;
    p.deferred = PostMessageA(window, WM_QUILLO_FLUSH_REPAINTS, 0, 0) != FALSE;
}

void FlushDeferredRepaints(QuilloClient& client) {
    PendingRepaint& p = client.PendingRepaints();
    p.deferred = false;
    if (p.depth == 0) client.FlushRepaints();
}

}  // namespace quillo
