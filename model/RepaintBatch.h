// Repaint requests of the model's operations on the client window. One request goes to
// InvalidateRect at once; while a RepaintBatch is open on the client (an operation on many
// boxes: select all, a region, a filter, a command over the selection), the requests are
// merged instead, and the outermost batch asks the window once, at its end, to repaint the
// smallest rectangle that holds them all (erasing when any of them asked to erase: a paint
// erases its whole update region then anyway). Rectangles outside the client area, which
// InvalidateRect would clip away, add nothing.
#pragma once

#include <windows.h>

namespace quillo {

class QuilloClient;

// A client's merged requests while batches are open.
struct PendingRepaint {
    int depth = 0;
    RECT clip{};
    RECT area{};
    bool any = false;
    bool erase = false;

    // Adds one request (null: the whole client area).
    void Add(const RECT* rect, bool eraseIt);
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

// How often the model has called InvalidateRect since the module was loaded.
long long RepaintCalls();

}  // namespace quillo
