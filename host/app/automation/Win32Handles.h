// Move-only owners for the GDI and USER handles the automation creates (memory DCs,
// bitmaps, window DCs, selections), so nothing leaks on an error path.
#pragma once

#include <windows.h>
#include <utility>

namespace scenehost {
namespace automation {

template <class H, class Deleter>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(H handle) : handle_(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, H())) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.handle_, H()));
        return *this;
    }
    ~OwnedHandle() { Reset(); }

    H Get() const { return handle_; }
    explicit operator bool() const { return handle_ != H(); }
    void Reset(H handle = H()) {
        if (handle_)
            Deleter()(handle_);
        handle_ = handle;
    }

private:
    H handle_ = H();
};

struct GdiObjectDeleter {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct MemoryDcDeleter {
    void operator()(HDC h) const { DeleteDC(h); }
};
struct MenuDeleter {
    void operator()(HMENU h) const { DestroyMenu(h); }
};

using BitmapHandle = OwnedHandle<HBITMAP, GdiObjectDeleter>;
using MemoryDc = OwnedHandle<HDC, MemoryDcDeleter>;
using MenuHandle = OwnedHandle<HMENU, MenuDeleter>;

// A DC of a window (GetDC or GetWindowDC), released with the window it came from.
class WindowDc {
public:
    WindowDc(HWND window, bool wholeWindow)
        : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and selects the previous one back on destruction.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;
    ~SelectionGuard() {
        if (old_)
            SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace automation
}  // namespace scenehost
