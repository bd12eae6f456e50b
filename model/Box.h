// The geometry every layer reads from the node windows: a Box is one box's rectangle in
// client pixels (four 32-bit floats, as the node window holds it), Bounds the extents of a
// set of boxes or lines. Plain values; a node window's box changes only through the
// window's setters (model/NodeWindow.h).
#pragma once

#include <cmath>

namespace quillo {

struct PointF {
    float x, y;
};

struct Box {
    float left, right, top, bottom;

    bool operator==(const Box& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
    bool operator!=(const Box& o) const { return !(*this == o); }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // Where the box's lines start and end.
    PointF Centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
    // The box moved by (dx, dy), and scaled by factor about (x, y): the arithmetic of pan
    // and zoom, edge by edge.
    Box Translated(float dx, float dy) const { return {left + dx, right + dx, top + dy, bottom + dy}; }
    Box Scaled(float factor, float x, float y) const {
        return {(left - x) * factor + x, (right - x) * factor + x, (top - y) * factor + y, (bottom - y) * factor + y};
    }
};

// A new window's box: 40 by 15 pixels with its top-left corner at the origin.
constexpr Box kDefaultBox{0.0f, 40.0f, 0.0f, 15.0f};

// The extents of boxes: minX, maxX, minY, maxY. The empty value has min above max, so
// growing it by any box gives that box.
struct Bounds {
    float minX = 1.0e30f;
    float maxX = -1.0e30f;
    float minY = 1.0e30f;
    float maxY = -1.0e30f;

    bool Empty() const { return !(minX <= maxX) || !(minY <= maxY); }
    void Clear() { *this = Bounds(); }
    // Edge by edge (an empty value adds nothing).
    void Grow(const Box& b) {
        if (b.left < minX) minX = b.left;
        if (b.right > maxX) maxX = b.right;
        if (b.top < minY) minY = b.top;
        if (b.bottom > maxY) maxY = b.bottom;
    }
    void Grow(const Bounds& b) { Grow(Box{b.minX, b.maxX, b.minY, b.maxY}); }
    // Touching counts as meeting.
    bool Meets(const Bounds& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

inline Bounds BoundsOf(const Box& b) { return {b.left, b.right, b.top, b.bottom}; }

// How far a drawn line reaches beyond the rectangle of its end points: the arrowhead's
// barbs stand 5 pixels off the line, and the pen.
constexpr float kLineReach = 8.0f;
// What the repaint of a line asks for around the rectangle of its end points.
constexpr int kLineRepaintReach = 10;
// How far the marks drawn around a box (the find's highlight, the focus rectangle) reach
// beyond it.
constexpr float kMarkReach = 7.0f;

// The rectangle between two boxes' centres (a line's), grown by reach on every side.
inline Bounds LineBounds(const Box& a, const Box& b, float reach) {
    const PointF p = a.Centre(), q = b.Centre();
    return {std::fmin(p.x, q.x) - reach, std::fmax(p.x, q.x) + reach, std::fmin(p.y, q.y) - reach,
            std::fmax(p.y, q.y) + reach};
}

}  // namespace quillo
