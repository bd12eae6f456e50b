// Bounds: the extents of a set of boxes in client pixels, four 32-bit floats. The empty
// value has min above max, so growing it by any box gives that box.
#pragma once

namespace quillo {

struct Bounds {
    float minX = 1.0e30f;
    float maxX = -1.0e30f;
    float minY = 1.0e30f;
    float maxY = -1.0e30f;

    void Clear() { *this = Bounds(); }
    void Grow(float left, float right, float top, float bottom) {
        if (left < minX) minX = left;
        if (right > maxX) maxX = right;
        if (top < minY) minY = top;
        if (bottom > maxY) maxY = bottom;
    }
};

}  // namespace quillo
