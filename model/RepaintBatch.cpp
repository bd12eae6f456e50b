// Merging of the model's repaint requests while an operation on many boxes runs, or while
// the host reports changes one node at a time.
#include "model/RepaintBatch.h"

#include "model/QuilloClient.h"

namespace quillo {
namespace {

long long repaintCalls = 0;

void Invalidate(HWND window, const RECT* rect, bool erase) {
    ++repaintCalls;
    InvalidateRect(window, rect, erase ? TRUE : FALSE);
}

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

void PendingRepaint::Flush(HWND window) {
    clipKnown = false;
    if (!any) return;
    any = false;
    if (window) Invalidate(window, &area, erase);
    erase = false;
}

void QuilloClient::RequestRepaint(const RECT* rect, bool erase) {
    HWND window = ClientWindow();
    if (!window) return;
    if (repaints_.Merging())
        repaints_.Add(window, rect, erase);
    else
        Invalidate(window, rect, erase);
}

RepaintBatch::RepaintBatch(QuilloClient& client) : client_(client) { ++client_.PendingRepaints().depth; }

RepaintBatch::~RepaintBatch() {
    PendingRepaint& p = client_.PendingRepaints();
    if (--p.depth == 0) p.Flush(client_.ClientWindow());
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
    if (p.depth == 0) p.Flush(client.ClientWindow());
}

}  // namespace quillo
