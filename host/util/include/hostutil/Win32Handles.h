// Move-only owners for the GDI and USER handles the stand-in host creates (its core's
// controls, the application and its automation), so that no brush, pen, font, bitmap,
// DC, menu or accelerator table outlives its use on any path, and every selection into a
// DC is undone. Header-only, so util.dll itself needs neither GDI32 nor USER32.
#pragma once

#include <windows.h>
#include <utility>

namespace hostutil {

// Owns one handle and gives it to Close when it goes. A null handle owns nothing.
template <class Handle, class Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Handle(); }
    // Closes the handle held so far and takes the given one.
    void reset(Handle handle = Handle()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (old) Close()(old);
    }
    // Gives the handle up without closing it (its new owner closes it).
    Handle release() noexcept { return std::exchange(handle_, Handle()); }

private:
    Handle handle_ = Handle();
};

struct GdiObjectClose {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct MemoryDcClose {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
struct MenuClose {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
struct AcceleratorsClose {
    void operator()(HACCEL table) const noexcept { DestroyAcceleratorTable(table); }
};
struct WindowClose {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};

using UniqueGdiObject = UniqueHandle<HGDIOBJ, GdiObjectClose>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectClose>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectClose>;
using UniquePen = UniqueHandle<HPEN, GdiObjectClose>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectClose>;
using UniqueMemoryDc = UniqueHandle<HDC, MemoryDcClose>;
using UniqueMenu = UniqueHandle<HMENU, MenuClose>;
using UniqueAccelerators = UniqueHandle<HACCEL, AcceleratorsClose>;
using UniqueWindow = UniqueHandle<HWND, WindowClose>;

inline UniqueBrush MakeSolidBrush(COLORREF colour) { return UniqueBrush(CreateSolidBrush(colour)); }
// A solid pen one pixel wide.
inline UniquePen MakePen(COLORREF colour) { return UniquePen(CreatePen(PS_SOLID, 1, colour)); }
// A memory DC like the given one (like the screen for null).
inline UniqueMemoryDc MakeCompatibleDc(HDC like) { return UniqueMemoryDc(CreateCompatibleDC(like)); }
inline UniqueBitmap MakeCompatibleBitmap(HDC like, int width, int height) {
    return UniqueBitmap(CreateCompatibleBitmap(like, width, height));
}
inline UniqueMenu MakeMenuBar() { return UniqueMenu(CreateMenu()); }
inline UniqueMenu MakePopupMenu() { return UniqueMenu(CreatePopupMenu()); }

// A DC of a window (of its client area or, with Area::Whole, of the whole window with
// its frame), released to the window it came from. A null window gives the screen's DC.
class WindowDc {
public:
    enum class Area { Client, Whole };

    explicit WindowDc(HWND window, Area area = Area::Client)
        : window_(window), dc_(area == Area::Whole ? GetWindowDC(window) : GetDC(window)) {}
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { reset(); }

    HDC get() const noexcept { return dc_; }
    HWND window() const noexcept { return window_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }
    void reset() noexcept {
        if (HDC dc = std::exchange(dc_, nullptr)) ReleaseDC(window_, dc);
        window_ = nullptr;
    }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC for one scope and selects the previous one back. A null
// object selects nothing; a failed selection is not undone.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint / EndPaint for one WM_PAINT: the paint DC and the rectangle to update.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(window_, &paint_); }

    HDC get() const noexcept { return dc_; }
    HWND window() const noexcept { return window_; }
    const RECT& updateRect() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace hostutil
