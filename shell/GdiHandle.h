// Move-only owners for the shell's GDI and USER handles (bitmaps, menus), so a handle
// never exists without its release on every path.
#pragma once

#include <windows.h>

#include <utility>

namespace quillo {

// Traits supplies the handle type and the Close function that releases it; null stands for owning
// nothing.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    // Emptying the source leaves one owner, so the handle is closed once.
    UniqueHandle(UniqueHandle&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        // Without this check a self-move would close the very handle it is meant to keep.
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset() {
        if (handle_) Traits::Close(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

struct BitmapTraits {
    using Handle = HBITMAP;
    // DeleteObject fails while the bitmap is selected into a device context, so select it out
    // before the owner goes.
    static void Close(HBITMAP h) { DeleteObject(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    // DestroyMenu takes the sub-menus along, so they must not get owners of their own.
    static void Close(HMENU h) { DestroyMenu(h); }
};

using UniqueBitmap = UniqueHandle<BitmapTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;

// A failed load gives an empty owner, which callers can test as a bool.
inline UniqueBitmap LoadModuleBitmap(HINSTANCE module, int id) {
    return UniqueBitmap(LoadBitmapA(module, MAKEINTRESOURCEA(id)));
}

}  // namespace quillo
