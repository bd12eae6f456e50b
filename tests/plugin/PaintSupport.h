// Pictures for the painting tests (tests/support/Canvas.h) and a fixture whose client
// window paints into such a picture.
#pragma once

#include "../support/Canvas.h"
#include "PluginFixture.h"

#include "render/DiagramPainter.h"

#include <cstdint>
#include <vector>

namespace quillo::test {

constexpr COLORREF kBackground = RGB(192, 192, 192);  // the stock light grey brush

using testkit::Canvas;

inline std::string ColourText(COLORREF c) {
    return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
           std::to_string(GetBValue(c)) + ")";
}

class PaintTest : public PluginTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        PluginTest::SetUp();
        OpenClientWindow(kWidth, kHeight);
    }

    // Paints the diagram into the canvas as a WM_PAINT for update (erasing when asked) would.
    void Paint(Canvas& canvas, bool erase = true, RECT update = RECT{0, 0, kWidth, kHeight}) {
        PAINTSTRUCT paint{};
        paint.hdc = canvas.dc();
        paint.fErase = erase ? TRUE : FALSE;
        paint.rcPaint = update;
        messages.Painter().Paint(*client, canvas.dc(), paint);
    }

    // The box centred on (cx, cy), h high (the root's box too, as all boxes share a height).
    void Place(HostNode* node, float cx, float cy, float h = 16) {
        NodeWindow* w = Window(node);
        SetBox(w, cx - 20, cx + 20, cy - h / 2, cy + h / 2);
        NodeWindow* root = client->RootWindow();
        SetBox(root, -500, -460, -500, -500 + h);
    }

    static RECT Inside(const NodeWindow* w, int inset) {
        return RECT{static_cast<int>(w->Box().left) + inset, static_cast<int>(w->Box().top) + inset,
                    static_cast<int>(w->Box().right) - inset, static_cast<int>(w->Box().bottom) - inset};
    }
};

}  // namespace quillo::test
