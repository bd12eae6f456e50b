// Window capture. Under Wine's null display driver PrintWindow leaves the bitmap black;
// a window's surface keeps what it painted, so a BitBlt from its DC after the pending
// paints gives the real pixels.
#include "Snapshot.h"

#include "MessagePump.h"
#include "hostutil/Win32Handles.h"

namespace scenehost {
namespace automation {

// Copies a visible window's pixels into an Image, top row first. Pending paints are carried out
// and the message queue drained, then BitBlt moves the pixels from the window's DC into a DIB
// section, whose memory is copied to the image. A failure returns false, gives its reason through
// error when that is not null, and leaves the image untouched.
bool CaptureWindow(ScriptedApplication& app, HWND window, bool wholeWindow, Image* image, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!window || !IsWindow(window))
        return fail("there is no window to take a picture of");
    if (!IsWindowVisible(window))
        return fail("the window is hidden");
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | (wholeWindow ? RDW_FRAME : 0));
    PumpUntilIdle(app);

    RECT bounds;
    if (wholeWindow) {
        GetWindowRect(window, &bounds);
        // GetWindowRect answers in screen coordinates; shifted to the origin, left 100 and right
        // 740 become 0 and 640, so right and bottom serve as width and height.
        OffsetRect(&bounds, -bounds.left, -bounds.top);
    } else {
        GetClientRect(window, &bounds);
    }
    const int width = bounds.right, height = bounds.bottom;
    if (width <= 0 || height <= 0)
        return fail("the window has no area");

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(nullptr);
    if (!memory)
        return fail("no memory DC");
    hostutil::UniqueBitmap bitmap(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return fail("no bitmap for the picture");
    {
        hostutil::SelectGuard selected(memory.get(), bitmap.get());
        using Area = hostutil::WindowDc::Area;
        hostutil::WindowDc source(window, wholeWindow ? Area::Whole : Area::Client);
        if (!source || !BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY))
            return fail("the window's pixels could not be copied");
        // GDI may batch its drawing, so the copy must be flushed before bits is read directly.
        GdiFlush();
    }
    const auto* pixels = static_cast<const uint32_t*>(bits);
    image->width = width;
    image->height = height;
    // Rows of 32-bit pixels have no padding, so width times height values cover the picture.
    image->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    // The top byte of a BI_RGB pixel carries no colour and may hold anything; clearing it makes
    // equal colours equal values.
    for (uint32_t& pixel : image->pixels)
        pixel &= 0x00FFFFFF;
    return true;
}

}  // namespace automation
}  // namespace scenehost
