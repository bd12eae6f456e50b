// Small move-only owners for the GDI objects and device contexts the custom controls
// use, so every paint path gives back what it took.
#pragma once

#include <windows.h>
#include <utility>

namespace hostcore {

template <typename Handle, void (*Close)(Handle)>
class UniqueGdi {
public:
    UniqueGdi() = default;
    explicit UniqueGdi(Handle handle) : handle_(handle) {}
    ~UniqueGdi() { reset(); }
    UniqueGdi(UniqueGdi&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueGdi& operator=(UniqueGdi&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueGdi(const UniqueGdi&) = delete;
    UniqueGdi& operator=(const UniqueGdi&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_) Close(std::exchange(handle_, nullptr));
    }

private:
    Handle handle_ = nullptr;
};

inline void CloseGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void CloseMemoryDc(HDC dc) { DeleteDC(dc); }

using UniqueBrush = UniqueGdi<HGDIOBJ, CloseGdiObject>;
using UniquePen = UniqueGdi<HGDIOBJ, CloseGdiObject>;
using UniqueBitmap = UniqueGdi<HGDIOBJ, CloseGdiObject>;
using UniqueMemoryDc = UniqueGdi<HDC, CloseMemoryDc>;

inline UniqueBrush MakeSolidBrush(COLORREF colour) { return UniqueBrush(CreateSolidBrush(colour)); }
inline UniquePen MakePen(COLORREF colour) { return UniquePen(CreatePen(PS_SOLID, 1, colour)); }

// Selects an object into a DC for one scope and selects the previous one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() {
        if (old_) SelectObject(dc_, old_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint for one WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDc() { EndPaint(window_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace hostcore
