// OverviewPicture: the reverse painting over a mask of pixels already set.
#include "render/OverviewPicture.h"

#include "render/BoxAppearance.h"

#include <cmath>
#include <cstdlib>

namespace quillo {
namespace {

// Paints the diagram into an array of 0x00RRGGBB pixels from the topmost item down. ReversePainter
// marks every pixel it sets and leaves marked ones alone, so what is offered first stays on top.
// DrawOverviewPicture therefore offers the boxes, then the target lines, then the parent lines,
// each in reverse paint order. Colours come from callbacks asked only once a free pixel turns up,
// so hidden items cost no colour choice. Pixel swaps red and blue: RGB(200, 0, 0) is 0x0000C8 as a
// COLORREF and becomes 0xC80000.
uint32_t Pixel(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

class ReversePainter {
public:
    // pixels is borrowed and must hold width * height values, row after row without padding.
    ReversePainter(int width, int height, uint32_t* pixels)
        : width_(width), height_(height), pixels_(pixels), set_(static_cast<size_t>(width) * height, 0) {}

    // Fills what is still free of [x0, x1) × [y0, y1); colour() is asked once, when
    // the first free pixel is found.
    template <class Colour>
    void Fill(int x0, int y0, int x1, int y1, Colour colour) {
        // Clipping may leave an empty range, and then the loops do nothing. In a picture 10 wide,
        // x from -3 to 4 fills columns 0 to 3.
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > width_) x1 = width_;
        if (y1 > height_) y1 = height_;
        bool known = false;
        uint32_t value = 0;
        for (int y = y0; y < y1; ++y) {
            const size_t row = static_cast<size_t>(y) * width_;
            for (int x = x0; x < x1; ++x) {
                if (set_[row + x]) continue;
                if (!known) {
                    value = colour();
                    known = true;
                }
                set_[row + x] = 1;
                pixels_[row + x] = value;
            }
        }
    }

    // Bresenham's line with both end pixels included. Pixels outside are stepped over one by one
    // instead of moving the ends to the edge, which keeps the visible part on the same pixels;
    // only a line wholly beyond one side is dropped at once.
    template <class Colour>
    void Line(float ax, float ay, float bx, float by, Colour colour) {
        int x0 = static_cast<int>(std::floor(ax)), y0 = static_cast<int>(std::floor(ay));
        const int x1 = static_cast<int>(std::floor(bx)), y1 = static_cast<int>(std::floor(by));
        if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width_ && x1 >= width_) || (y0 >= height_ && y1 >= height_))
            return;
        // dy is kept negative, so one error term serves both axes. From (0, 0) to (3, 1), dx is 3,
        // dy -1 and error starts at 2; the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        bool known = false;
        uint32_t value = 0;
        for (;;) {
            if (x0 >= 0 && y0 >= 0 && x0 < width_ && y0 < height_) {
                const size_t at = static_cast<size_t>(y0) * width_ + x0;
                if (!set_[at]) {
                    if (!known) {
                        value = colour();
                        known = true;
                    }
                    set_[at] = 1;
                    pixels_[at] = value;
                }
            }
            // Tested after the pixel is set, so a line of one point still leaves its pixel.
            if (x0 == x1 && y0 == y1) break;
            // Taken once for both tests, since the first changes error; when both hold, the step
            // is diagonal.
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

private:
    int width_, height_;
    uint32_t* pixels_;
    // A mask of its own, because a colour cannot tell whether a pixel is taken: a box may have the
    // background's colour.
    std::vector<unsigned char> set_;
};

}  // namespace

// A hatch is reduced to the colour between its lines, as the fill takes a single colour.
COLORREF FillColourOf(const BoxColours& colours) {
    return colours.style == BS_HATCHED ? colours.background : colours.brush;
}

void DrawOverviewPicture(const DiagramPicture& picture, const PictureMap& map, int width, int height,
                         uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return;
    const size_t count = static_cast<size_t>(width) * height;
    // Not marked in the mask, so these pixels still count as free.
    for (size_t i = 0; i < count; ++i) pixels[i] = kOverviewBackground;
    ReversePainter painter(width, height, pixels);
    const DiagramIndex& index = picture.Index();
    const int colourMode = picture.Client().colourMode;
    for (int rank = index.Count() - 1; rank >= 1; --rank) {
        if (!picture.DrawsBox(rank)) continue;
        const NodeWindow& w = *index.Box(rank);
        const Box b = map.Map(w.Box());
        const int x0 = static_cast<int>(std::floor(b.left)), y0 = static_cast<int>(std::floor(b.top));
        int x1 = static_cast<int>(std::ceil(b.right)), y1 = static_cast<int>(std::ceil(b.bottom));
        // Keeps a box at least one pixel wide: edges both at 3.0 give x0 = x1 = 3, and x1 becomes
        // 4.
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        painter.Fill(x0, y0, x1, y1, [&] { return Pixel(FillColourOf(ChooseBoxColours(w, ReadBoxState(w), colourMode))); });
    }
    auto line = [&](const NodeWindow& source, const NodeWindow& end, bool target) {
        const PointF p = map.Map(source.Box()).Centre(), e = map.Map(end.Box()).Centre();
        // Skipped only when the ends are less than a pixel apart on both axes: 0.4 by 0.4 goes,
        // 0.4 by 5 is drawn. No arrowhead is drawn here.
        if (std::fabs(p.x - e.x) < 1.0f && std::fabs(p.y - e.y) < 1.0f) return;
        painter.Line(p.x, p.y, e.x, e.y, [&] {
            const LinkPen pen = ChooseLinkPen(source, end, target);
            return Pixel(pen.created ? pen.colour : target ? kWhite : kBlack);
        });
    };
    // Target lines come before parent lines because the view paints them later, and so over them.
    const std::vector<DiagramIndex::TargetLink>& targets = index.TargetLinks();
    for (int i = static_cast<int>(targets.size()) - 1; i >= 0; --i)
        if (picture.DrawsTargetLine(i)) line(*targets[i].source, *targets[i].end, true);
    for (int rank = index.Count() - 1; rank >= 1; --rank)
        if (picture.DrawsParentLine(rank)) line(*index.Box(rank)->parent, *index.Box(rank), false);
}

}  // namespace quillo
