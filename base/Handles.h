// The plug-in's one kit of owners for GDI, USER and host-control handles: a move-only
// holder per handle kind (distinct types, so a font never passes for a bitmap), a window
// DC and a paint DC that keep the window they came from, and a guard that selects the
// previous object back. Every holder takes part in the live-handle counter.
//
// A raw handle never comes without its release: create straight into a holder
// (`Font font(CreateFontA(...))`) or through the factories below.
#pragma once

#include "base/HandleCounts.h"

#include "HostSdk.h"

#include <commctrl.h>

#include <utility>

namespace quillo {

template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) { Count(handle_, +1); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Handle());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    // For the interface holders: the interface's operations.
    Handle operator->() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Handle(); }

    // Closes the handle held so far and takes the given one.
    void reset(Handle handle = Handle()) noexcept {
        if (handle && handle == handle_) return;
        Handle old = std::exchange(handle_, handle);
        Count(handle_, +1);
        if (old) {
            Count(old, -1);
            Traits::Close(old);
        }
    }
    // Gives the handle to a new owner that closes it (a sub-menu attached to its menu).
    Handle release() noexcept {
        Count(handle_, -1);
        return std::exchange(handle_, Handle());
    }
    // The handle is gone already (a child window destroyed with its parent): nothing to close.
    void forget() noexcept { release(); }

private:
    static void Count(Handle h, int delta) noexcept {
        if (h) CountHandle(Traits::kind, delta);
    }
    Handle handle_ = Handle();
};

namespace handle_traits {

inline void Close(HFONT h) noexcept { DeleteObject(h); }
inline void Close(HPEN h) noexcept { DeleteObject(h); }
inline void Close(HBRUSH h) noexcept { DeleteObject(h); }
inline void Close(HBITMAP h) noexcept { DeleteObject(h); }
inline void Close(HDC h) noexcept { DeleteDC(h); }  // memory DCs; window DCs have WindowDc
inline void Close(HMENU h) noexcept { DestroyMenu(h); }
inline void Close(HACCEL h) noexcept { DestroyAcceleratorTable(h); }
inline void Close(HIMAGELIST h) noexcept { ImageList_Destroy(h); }
inline void Close(HWND h) noexcept { DestroyWindow(h); }
inline void Close(ICustToolbar* h) noexcept { ReleaseICustToolbar(h); }
inline void Close(ICustButton* h) noexcept { ReleaseICustButton(h); }

template <class H, HandleKind K>
struct Of {
    using Handle = H;
    static constexpr HandleKind kind = K;
    static void Close(Handle h) noexcept { handle_traits::Close(h); }
};

}  // namespace handle_traits

using Font = UniqueHandle<handle_traits::Of<HFONT, HandleKind::Gdi>>;
using Pen = UniqueHandle<handle_traits::Of<HPEN, HandleKind::Gdi>>;
using Brush = UniqueHandle<handle_traits::Of<HBRUSH, HandleKind::Gdi>>;
using Bitmap = UniqueHandle<handle_traits::Of<HBITMAP, HandleKind::Gdi>>;
using MemoryDc = UniqueHandle<handle_traits::Of<HDC, HandleKind::Gdi>>;
using Menu = UniqueHandle<handle_traits::Of<HMENU, HandleKind::User>>;
using Accelerators = UniqueHandle<handle_traits::Of<HACCEL, HandleKind::User>>;
using ImageList = UniqueHandle<handle_traits::Of<HIMAGELIST, HandleKind::User>>;
// A window this object created and destroys; forget() it when the system destroyed it.
using OwnedWindow = UniqueHandle<handle_traits::Of<HWND, HandleKind::User>>;
using ToolbarInterface = UniqueHandle<handle_traits::Of<ICustToolbar*, HandleKind::Host>>;
using ButtonInterface = UniqueHandle<handle_traits::Of<ICustButton*, HandleKind::Host>>;

// The toolbar's button of a command id, released at the end of the holder's scope; empty
// when there is no toolbar or no such button.
inline ButtonInterface ToolbarButton(ICustToolbar* toolbar, int id) {
    return ButtonInterface(toolbar ? toolbar->GetICustButton(id) : nullptr);
}

// Windows: the creation parameter is what the window procedure attaches (a MessageTarget*
// for TargetWindowProc, a DialogTarget* for TargetDialogProc).
inline OwnedWindow MakeWindow(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                              int width, int height, HWND parent, HINSTANCE module, void* param) {
    return OwnedWindow(
        CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, nullptr, module, param));
}
// A child control of a system class with its control id; the wide form for a control that
// holds text of any script.
inline OwnedWindow MakeControl(DWORD exStyle, const char* className, const char* text, DWORD style, HWND parent,
                               int id, HINSTANCE module) {
    return OwnedWindow(CreateWindowExA(exStyle, className, text, style, 0, 0, 0, 0, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr));
}
inline OwnedWindow MakeWideControl(DWORD exStyle, const wchar_t* className, DWORD style, HWND parent, int id,
                                   HINSTANCE module) {
    return OwnedWindow(CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr));
}
inline OwnedWindow MakeDialog(HINSTANCE module, int id, HWND parent, DLGPROC procedure, LPARAM param) {
    return OwnedWindow(CreateDialogParamA(module, MAKEINTRESOURCEA(id), parent, procedure, param));
}
inline ToolbarInterface ToolbarOfControl(HWND control) {
    return ToolbarInterface(control ? GetICustToolbar(control) : nullptr);
}
inline Accelerators LoadAcceleratorsResource(HINSTANCE module, int id) {
    return Accelerators(LoadAcceleratorsA(module, MAKEINTRESOURCEA(id)));
}
inline ImageList MakeImageList(int width, int height, UINT flags, int initial, int grow) {
    return ImageList(ImageList_Create(width, height, flags, initial, grow));
}
inline Font MakeFont(int height, int weight, DWORD charSet, DWORD pitchAndFamily, const char* face) {
    return Font(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face));
}

inline Bitmap LoadBitmapResource(HINSTANCE module, int id) {
    return Bitmap(LoadBitmapA(module, MAKEINTRESOURCEA(id)));
}
inline Menu LoadMenuResource(HINSTANCE module, int id) { return Menu(LoadMenuA(module, MAKEINTRESOURCEA(id))); }
inline Menu MakePopupMenu() { return Menu(CreatePopupMenu()); }
inline Pen MakePen(int style, int width, COLORREF colour) { return Pen(CreatePen(style, width, colour)); }
inline Brush MakeBrush(const LOGBRUSH& description) { return Brush(CreateBrushIndirect(&description)); }
inline MemoryDc MakeCompatibleDc(HDC like) { return MemoryDc(CreateCompatibleDC(like)); }
inline Bitmap MakeCompatibleBitmap(HDC like, int width, int height) {
    return Bitmap(CreateCompatibleBitmap(like, width, height));
}
// A 32-bit top-down DIB section; *bits gets its pixels (0x00RRGGBB, rows of width).
inline Bitmap MakeDibSection(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return Bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

// GetDC of a window, released to that window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {
        if (dc_) CountHandle(HandleKind::Gdi, +1);
    }
    ~WindowDc() {
        if (!dc_) return;
        CountHandle(HandleKind::Gdi, -1);
        ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint and EndPaint of one WM_PAINT: the paint DC with its window and PAINTSTRUCT.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(window ? BeginPaint(window, &paint_) : nullptr) {
        if (dc_) CountHandle(HandleKind::Gdi, +1);
    }
    ~PaintDc() {
        if (!window_) return;
        if (dc_) CountHandle(HandleKind::Gdi, -1);
        EndPaint(window_, &paint_);
    }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }
    const PAINTSTRUCT& paint() const noexcept { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a DC for one scope and selects the previous one back. A null DC or
// object selects nothing.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace quillo
