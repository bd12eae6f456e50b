// ClientMessages: the message handler of the diagram's client window. Sizing and scrolling
// go to the view transform, painting (WM_PAINT and WM_PRINTCLIENT) to the painter, the
// mouse (pointer, buttons, wheel, capture, cursor) to the mouse tools, the keys to
// ClientKeys (a press takes the keyboard focus first), and the
// deferred-work message (WM_USER + 3) to the scene synchronisation. One per client; the
// view wires it to its client.
#pragma once

#include "interaction/HitTest.h"
#include "interaction/HoverTooltip.h"
#include "interaction/MouseTools.h"
#include "model/DiagramHooks.h"
#include "render/DiagramPainter.h"

namespace quillo {

class SceneSync;

class ClientMessages : public ClientMessageHandler {
public:
    explicit ClientMessages(SceneSync* sync = nullptr) : sync_(sync) {}

    LRESULT ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) override;
    // The painter's buffer goes with the window.
    void ClientClosing(QuilloClient&) override { painter_.ReleaseBuffer(); }

    // The client's painter (with the index the hit tests share), hover tooltip and mouse
    // tools.
    DiagramPainter& Painter() { return painter_; }
    HoverTooltip& Tooltip() { return tooltip_; }
    MouseTools& Tools() { return tools_; }
    HitTest Hits(QuilloClient& client) { return HitTest(client, painter_, &tooltip_); }

private:
    LRESULT Dispatch(QuilloClient& client, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void TakeKeyboardFocus(HWND window);
    void OnPaint(QuilloClient& client, HWND window);
    void OnPrintClient(QuilloClient& client, HWND window, HDC dc, LPARAM flags);

    DiagramPainter painter_;
    HoverTooltip tooltip_;
    MouseTools tools_{painter_, tooltip_};
    SceneSync* sync_;
};

}  // namespace quillo
