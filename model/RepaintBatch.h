// Repaint requests of the model's operations on the client window. One request goes to
// InvalidateRect at once; while a RepaintBatch is open on the client (an operation on many
// boxes: select all, a region, a filter, a command over the selection), the requests are
// merged instead, and the outermost batch asks the window once, at its end, to repaint the
// smallest rectangle that holds them all (erasing when any of them asked to erase: a paint
// erases its whole update region then anyway). Rectangles outside the client area, which
// InvalidateRect would clip away, add nothing.
//
// Changes the host reports node by node (its selection notifications) have no end the
// diagram can see: DeferRepaints merges the requests made from then on until the client
// window receives the message it posts, which comes before the window's next paint.
#pragma once

#include <windows.h>

namespace quillo {

class QuilloClient;

// Posted to the client window by DeferRepaints.
constexpr UINT WM_QUILLO_FLUSH_REPAINTS = WM_USER + 4;

// A client's merged requests while batches are open or a deferral is pending.
struct PendingRepaint {
    int depth = 0;
    bool deferred = false;
    bool clipKnown = false;
    bool any = false;
    bool erase = false;
    RECT clip{};
    RECT area{};

    bool Merging() const { return depth > 0 || deferred; }
    // Adds one request (null: the whole client area of window).
    void Add(HWND window, const RECT* rect, bool eraseIt);
    // The window is gone: nothing is pending for it.
    void Forget() { deferred = clipKnown = any = erase = false; }
};

class RepaintBatch {
public:
    explicit RepaintBatch(QuilloClient& client);
    ~RepaintBatch();
    RepaintBatch(const RepaintBatch&) = delete;
    RepaintBatch& operator=(const RepaintBatch&) = delete;

private:
    QuilloClient& client_;
};

void DeferRepaints(QuilloClient& client);
// The client window's answer to WM_QUILLO_FLUSH_REPAINTS.
void FlushDeferredRepaints(QuilloClient& client);

// How often the model has asked the client window to repaint since the module was loaded.
long long RepaintCalls();

}  // namespace quillo
