// The client window driven as a user's mouse and keyboard would: real messages with their
// button flags, modifier keys held as the plug-in reads them (HeldKeys.h), and the window's
// pixels read back from its surface.
#pragma once

#include "HeldKeys.h"
#include "PaintSupport.h"

#include "interaction/MouseTools.h"
#include "interaction/ToolMode.h"
#include "resources/QuilloIds.h"

#include <vector>

namespace quillo::test {

class MouseTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        SetToolMode(*client, TOOL_SELECT);
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        DrainMessages();
        PaintTest::TearDown();
    }

    HWND Win() const { return client->ClientWindow(); }
    MouseTools& Tools() { return messages.Tools(); }
    HitTest Hits() { return messages.Hits(*client); }

    // The button flags of the buttons held, and of Ctrl and Shift as the keys have them.
    WPARAM Flags() const {
        WPARAM flags = buttons;
        if (TestKeys::Held().ctrl) flags |= MK_CONTROL;
        if (TestKeys::Held().shift) flags |= MK_SHIFT;
        return flags;
    }
    LRESULT Send(UINT message, POINT p) {
        return SendMessageA(Win(), message, Flags(), MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)));
    }
    void Move(int x, int y) { Send(WM_MOUSEMOVE, {x, y}); }
    void Down(int x, int y, WPARAM button = MK_LBUTTON) {
        buttons |= button;
        Send(button == MK_LBUTTON ? WM_LBUTTONDOWN : button == MK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN, {x, y});
    }
    void Up(int x, int y, WPARAM button = MK_LBUTTON) {
        buttons &= ~button;
        Send(button == MK_LBUTTON ? WM_LBUTTONUP : button == MK_RBUTTON ? WM_RBUTTONUP : WM_MBUTTONUP, {x, y});
    }
    // Press at from, steps moves on the way to to, release there.
    void Drag(POINT from, POINT to, int steps = 4, WPARAM button = MK_LBUTTON) {
        Down(from.x, from.y, button);
        MoveAlong(from, to, steps);
        Up(to.x, to.y, button);
    }
    void MoveAlong(POINT from, POINT to, int steps) {
        for (int i = 1; i <= steps; ++i)
            Move(from.x + MulDiv(to.x - from.x, i, steps), from.y + MulDiv(to.y - from.y, i, steps));
    }
    void Click(int x, int y) {
        Down(x, y);
        Up(x, y);
    }

    // The window's pixels as they are on its surface now (pending paints done first).
    void Capture(Canvas& canvas) {
        UpdateWindow(Win());
        HDC dc = GetDC(Win());
        BitBlt(canvas.dc(), 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
        ReleaseDC(Win(), dc);
    }
    // The window painted afresh, for comparing with what a drag left.
    void CaptureRepainted(Canvas& canvas) {
        InvalidateRect(Win(), nullptr, TRUE);
        Capture(canvas);
    }
    // Where what the drag left differs from a fresh paint: "" when nowhere.
    std::string LeftOver() {
        Canvas left(kWidth, kHeight), fresh(kWidth, kHeight);
        Capture(left);
        CaptureRepainted(fresh);
        return left.FirstDifference(fresh);
    }
    static void DrainMessages() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    WPARAM buttons = 0;
};

}  // namespace quillo::test
