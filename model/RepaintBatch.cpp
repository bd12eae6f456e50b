// Merging of the model's repaint requests while an operation on many boxes runs.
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

void PendingRepaint::Add(const RECT* rect, bool eraseIt) {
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

void QuilloClient::RequestRepaint(const RECT* rect, bool erase) {
    HWND window = ClientWindow();
    if (!window) return;
    if (repaints_.depth > 0)
        repaints_.Add(rect, erase);
    else
        Invalidate(window, rect, erase);
}

RepaintBatch::RepaintBatch(QuilloClient& client) : client_(client) {
    PendingRepaint& p = client_.PendingRepaints();
    if (p.depth++ > 0) return;
    p.any = p.erase = false;
    p.clip = RECT{};
    if (HWND window = client_.ClientWindow()) GetClientRect(window, &p.clip);
}

RepaintBatch::~RepaintBatch() {
    PendingRepaint& p = client_.PendingRepaints();
    if (--p.depth > 0 || !p.any) return;
    p.any = false;
    if (HWND window = client_.ClientWindow()) Invalidate(window, &p.area, p.erase);
}

}  // namespace quillo
