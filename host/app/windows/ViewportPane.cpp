// The viewport pane's painting: node names laid out in rows, in their object colours, drawn
// with the wide text calls (hostutil/WideText.h says why).
#include "windows/ViewportPane.h"

#include "windows/LabelLook.h"

#include "hostcore/Scene.h"
#include "hostutil/WideText.h"
#include "hostutil/Win32Handles.h"

#include <string>

using hostcore::HostNode;

namespace scenehost {

namespace {

// Paints the names of the scene's nodes as labels that wrap from row to row like words. WM_PAINT
// draws through an off-screen bitmap and WM_PRINTCLIENT straight into the caller's device context,
// but both end in PaintContent. That walks the scene, measures each shown name, takes its colours
// from LabelLookFor and stops below the last visible row. No layout is kept between paints, so
// each one reflects the scene as it is then.
constexpr const char* kClassName = "SceneHostViewport";
constexpr int kMargin = 6;
constexpr int kGap = 10;
constexpr COLORREF kPaneColour = RGB(112, 112, 112);

void DrawBackdrop(HDC dc, const RECT& box, const LabelLook& look) {
    hostutil::UniqueBrush fill = hostutil::MakeSolidBrush(look.backdrop);
    FillRect(dc, &box, fill.get());
    if (!look.framed) return;
    hostutil::UniqueBrush frame = hostutil::MakeSolidBrush(look.frame);
    FrameRect(dc, &box, frame.get());
}

}  // namespace

bool ViewportPane::Create(HWND parent, int controlId) {
    // Without a background brush nothing is erased before painting. The redraw styles repaint the
    // whole pane on a resize, since the width decides where rows wrap.
    if (!RegisterClassOnce(kClassName, nullptr, CS_HREDRAW | CS_VREDRAW)) return false;
    return CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100,
                           100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                           GetModuleHandleA(nullptr), this) != nullptr;
}

void ViewportPane::Redraw() {
    if (!window_) return;
    InvalidateRect(window_, nullptr, TRUE);
    // Sends WM_PAINT now instead of waiting for the message loop.
    UpdateWindow(window_);
}

LRESULT ViewportPane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the painter fills the background itself
    case WM_PRINTCLIENT: {
        RECT r;
        GetClientRect(window_, &r);
        PaintContent(reinterpret_cast<HDC>(wParam), r);
        return 0;
    }
    default: return Default(message, wParam, lParam);
    }
}

void ViewportPane::OnPaint() {
    hostutil::PaintDc paint(window_);
    RECT client;
    GetClientRect(window_, &client);
    // Painted off-screen and copied, so a repaint never flickers.
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(paint.get());
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(paint.get(), client.right, client.bottom);
    if (memory && bitmap) {
        // The guard sits in the inner scope so that the bitmap is deselected before it is deleted;
        // GDI does not delete a bitmap still selected into a device context.
        hostutil::SelectGuard selectBitmap(memory.get(), bitmap.get());
        PaintContent(memory.get(), client);
        BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    } else {
        // Without the off-screen copy the pane is still painted, only directly.
        PaintContent(paint.get(), client);
    }
    ++paints_;
}

void ViewportPane::PaintContent(HDC dc, const RECT& area) {
    hostutil::UniqueBrush background = hostutil::MakeSolidBrush(kPaneColour);
    FillRect(dc, &area, background.get());
    hostutil::SelectGuard font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);

    int x = area.left + kMargin, y = area.top + kMargin, rowHeight = 0;
    visited_ = 0;
    // Only as far as the pane is filled: the cost is what it shows, whatever the scene.
    hostcore::Scene::Get().VisitPreOrder([&](HostNode* node) {
        ++visited_;
        // Returning true goes on to the next node without using any space in the row.
        if (node->IsRootNode() || node->IsHiddenFlag()) return true;
        const std::wstring name = hostutil::WidenUtf8(node->Name());
        SIZE size{};
        GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
        // The first test keeps a name wider than the pane on the row it starts, instead of leaving
        // an empty row above it. In a pane 200 wide, a second name of 90 would run from 106 to
        // 196, past the limit of 194, so it wraps; with a row height of 13, y grows by 18.
        if (x > area.left + kMargin && x + size.cx > area.right - kMargin) {
            x = area.left + kMargin;
            y += rowHeight + kGap / 2;
            rowHeight = 0;
        }
        // This compares the row's top, so a row cut off by the bottom edge is still drawn.
        if (y > area.bottom) return false;
        RECT box{x - 2, y - 1, x + size.cx + 2, y + size.cy + 1};
        // Frozen nodes show grey, as the host's viewports draw them.
        const COLORREF colour = node->IsFrozenFlag() ? RGB(160, 160, 160) : node->GetWireColor();
        const LabelLook look = LabelLookFor(colour, node->IsSelected(), kPaneColour);
        if (look.boxed) DrawBackdrop(dc, box, look);
        SetTextColor(dc, look.text);
        TextOutW(dc, x, y, name.c_str(), static_cast<int>(name.size()));
        x += size.cx + kGap;
        if (size.cy > rowHeight) rowHeight = static_cast<int>(size.cy);
        return true;
    });
}

}  // namespace scenehost
