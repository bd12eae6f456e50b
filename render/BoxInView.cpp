#include "render/BoxInView.h"

#include "base/Truncate.h"
#include "layout/ViewTransform.h"
#include "render/BoxAppearance.h"

#include <cmath>

namespace quillo {
namespace {

constexpr float kReferenceHeight = 15.0f;
constexpr float kMarginHeights = 2.0f;

// The shift that brings [low, high] inside [0, size] with the margin, or centres it.
int ShiftInto(float low, float high, float size, float margin) {
    if (high - low + 2 * margin > size) return TruncateToInt(size / 2 - (low + high) / 2);
    if (low < margin) return TruncateToInt(std::ceil(margin - low));
    if (high > size - margin) return -TruncateToInt(std::ceil(high - (size - margin)));
    return 0;
}

}  // namespace

void BringIntoView(QuilloClient& client, const NodeWindow& box) {
    HWND window = client.ClientWindow();
    RECT area{};
    if (!window || !GetClientRect(window, &area) || area.right <= 0 || area.bottom <= 0) return;
    ViewTransform view(client);
    // The scroll bars are set once, after the zoom and the pan (setting them redraws them).
    bool moved = false;
    if (!LabelDrawnAt(box.BoxHeight()) && box.BoxHeight() > 0) {
        const PointF c = box.Box().Centre();
        view.ZoomAbout(kReferenceHeight / box.BoxHeight(), TruncateToInt(c.x), TruncateToInt(c.y), false);
        moved = true;
    }
    const Box& b = box.Box();
    const float margin = kMarginHeights * b.Height();
    const int dx = ShiftInto(b.left, b.right, static_cast<float>(area.right), margin);
    const int dy = ShiftInto(b.top, b.bottom, static_cast<float>(area.bottom), margin);
    if (dx != 0 || dy != 0) {
        view.PanBy(dx, dy, false);
        moved = true;
    }
    if (moved) view.UpdateScrollBars();
}

}  // namespace quillo
