// DiagramPainter: paints the client window's diagram on any DC (the client window's paint
// DC, an off-screen bitmap for WM_PRINTCLIENT, snapshots and tests).
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class DiagramPainter {
public:
    explicit DiagramPainter(QuilloClient& client) : client_(client) {}

    // Paints into dc what the paint structure asks for (its update rectangle and erase flag).
    void Paint(HDC dc, const PAINTSTRUCT& paint);

private:
    QuilloClient& client_;
};

}  // namespace quillo
