// ClientMessages: the message handler of the diagram's client window. Sizing and scrolling
// go to the view transform, painting to the painter, the wheel zooms about the pointer,
// the deferred-work message (WM_USER + 3) to the scene synchronisation. One per client;
// the view wires it to its client.
#pragma once

#include "model/DiagramHooks.h"

namespace quillo {

class SceneSync;

class ClientMessages : public ClientMessageHandler {
public:
    explicit ClientMessages(SceneSync* sync = nullptr) : sync_(sync) {}

    LRESULT ClientWindowProc(QuilloClient& client, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) override;

private:
    static void OnPaint(QuilloClient& client, HWND window);
    static void OnMouseWheel(QuilloClient& client, HWND window, WPARAM wParam, LPARAM lParam);

    SceneSync* sync_;
};

}  // namespace quillo
