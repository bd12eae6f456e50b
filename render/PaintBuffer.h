// PaintBuffer: the off-screen bitmap a client window's own paints go through, kept from
// one paint to the next while the window lives: making and freeing a bitmap of the client's
// size costs more than repainting the few boxes of a small update. It grows to the largest
// client area asked for and is made again for a DC of another colour depth.
#pragma once

#include "base/Handles.h"

namespace quillo {

class PaintBuffer {
public:
    PaintBuffer() = default;
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;
    ~PaintBuffer() { Release(); }

    // A memory DC compatible with like, holding a bitmap of at least width × height pixels
    // (its window origin at 0, 0); null when none can be made. Valid until the next Take or
    // Release.
    HDC Take(HDC like, int width, int height);
    // The bitmap and its DC freed (when the window goes).
    void Release();

private:
    MemoryDc dc_;
    Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0, height_ = 0, bitsPerPixel_ = 0;
};

}  // namespace quillo
