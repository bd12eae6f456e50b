// ClientMessages: the message handler of the diagram's client window. Sizing and scrolling
// go to the view transform, painting (WM_PAINT and WM_PRINTCLIENT) to the painter, the wheel
// zooms about the pointer, the pointer's moves keep the hover tooltip on the box under it
// and the cursor on what the tool would do there, and the deferred-work message
// (WM_USER + 3) goes to the scene synchronisation. One per client; the view wires it to
// its client.
#pragma once

#include "interaction/HitTest.h"
#include "interaction/HoverTooltip.h"
#include "model/DiagramHooks.h"
#include "render/DiagramPainter.h"

namespace quillo {

class SceneSync;

class ClientMessages : public ClientMessageHandler {
public:
    explicit ClientMessages(SceneSync* sync = nullptr) : sync_(sync) {}

    LRESULT ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) override;

    // The client's painter (with the index the hit tests share) and hover tooltip.
    DiagramPainter& Painter() { return painter_; }
    HoverTooltip& Tooltip() { return tooltip_; }
    HitTest Hits(QuilloClient& client) { return HitTest(client, painter_, &tooltip_); }

private:
    void OnPaint(QuilloClient& client, HWND window);
    void OnPrintClient(QuilloClient& client, HWND window, HDC dc, LPARAM flags);
    void OnSetCursor(QuilloClient& client);
    void OnPointerMove(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);
    static void OnMouseWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);

    DiagramPainter painter_;
    HoverTooltip tooltip_;
    // The position of the last pointer move, in client coordinates.
    POINT pointer_{0, 0};
    // The pointer move relayed to the tooltip control; it stays valid after it is posted.
    MSG moveRelay_{};
    SceneSync* sync_;
};

}  // namespace quillo
