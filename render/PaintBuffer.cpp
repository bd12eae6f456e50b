/*
 * Lends out one memory DC and bitmap that serve again while they are large enough and of the same
 * colour depth.
 */
#include "render/PaintBuffer.h"

namespace quillo {

HDC PaintBuffer::Take(HDC like, int width, int height) {
    if (!like || width <= 0 || height <= 0) return nullptr;
    const int bits = GetDeviceCaps(like, BITSPIXEL) * GetDeviceCaps(like, PLANES);
    if (dc_ && bits == bitsPerPixel_ && width <= width_ && height <= height_) {
        SetWindowOrgEx(dc_.get(), 0, 0, nullptr);
        return dc_.get();
    }
    // Each side keeps its larger value: 800 × 600 held and 1000 × 400 asked makes 1000 × 600.
    const int w = width > width_ ? width : width_;
    const int h = height > height_ ? height : height_;
    Release();
    MemoryDc dc = MakeCompatibleDc(like);
    if (!dc) return nullptr;
    Bitmap bitmap = MakeCompatibleBitmap(like, w, h);
    if (!bitmap) return nullptr;
    previous_ = SelectObject(dc.get(), bitmap.get());
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    width_ = w;
    height_ = h;
    bitsPerPixel_ = bits;
    return dc_.get();
}

void PaintBuffer::Release() {
    // GDI does not delete a bitmap still selected into a DC, so the DC's first one goes back in.
    if (dc_ && previous_ && previous_ != HGDI_ERROR) SelectObject(dc_.get(), previous_);
    previous_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    width_ = height_ = bitsPerPixel_ = 0;
}

}  // namespace quillo
