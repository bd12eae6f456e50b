// What the toolbar draws, read back from the window after a real WM_PAINT: images by
// state, the highlight of pressed buttons, the bottom border.
#include "ToolbarFixture.h"
#include <memory>

namespace {

// Every image in the list is one solid colour, so a single pixel tells which image a button drew.
// The fixture turns the colour table into an image list and hands it to the toolbar; the tests add
// buttons, set their state, take a Snapshot and compare a few of its pixels with the table or with
// system colours. The fly-off popup is asked to draw straight into a Canvas instead. Item
// rectangles come from the automation, so no test works out the layout for itself.
constexpr COLORREF kImageColours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90),
                                      RGB(200, 0, 200)};
constexpr int kImageCount = 5;

// A DIB section with a memory DC; pixels read with GetPixel.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        // The negative height stores the rows from the top down. GetPixel counts y from the top in
        // either case, so At takes the same coordinates as a window's client area.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        // The DC's first bitmap is kept because it has to go back before the new one can be
        // deleted.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        // The order matters: GDI does not delete a bitmap that is still selected into a DC.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // A copy would hold the same handles and release them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Outside the bitmap GetPixel gives CLR_INVALID, which equals no RGB colour, so a stray point
    // fails a comparison for equality.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    int width_, height_;
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_;
};

// One 16 x 15 cell of solid colour per image.
HBITMAP MakeStrip() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16 * kImageCount, -15, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    for (int i = 0; i < kImageCount; ++i) {
        // The right and bottom edges are exclusive: cell 4 covers x from 64 to 79, the end of the
        // 80 pixel strip.
        RECT cell{16 * i, 0, 16 * i + 16, 15};
        HBRUSH brush = CreateSolidBrush(kImageColours[i]);
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // The caller owns the bitmap and deletes it.
    return strip;
}

class PaintFixture : public ToolbarFixture {
protected:
    void SetUp() override {
        ToolbarFixture::SetUp();
        images = ImageList_Create(16, 15, ILC_COLOR24, kImageCount, 1);
        HBITMAP strip = MakeStrip();
        // The list cuts the strip into cells of 16 pixels, so image i has colour kImageColours[i].
        // It copies the pixels, which is why the strip can be deleted at once.
        ImageList_Add(images, strip, nullptr);
        DeleteObject(strip);
        toolbar->SetImage(images);
    }
    void TearDown() override {
        // The image list goes last, so it is still valid while the base fixture takes its window
        // apart.
        ToolbarFixture::TearDown();
        ImageList_Destroy(images);
    }
    // Paints the toolbar through WM_PAINT and copies its window surface.
    std::unique_ptr<Canvas> Snapshot() const {
        RECT client{};
        GetClientRect(toolbarWindow, &client);
        auto canvas = std::make_unique<Canvas>(client.right, client.bottom);
        // UpdateWindow sends WM_PAINT only when something is invalid, so without this a second
        // Snapshot could copy old pixels.
        InvalidateRect(toolbarWindow, nullptr, TRUE);
        UpdateWindow(toolbarWindow);
        HDC window = GetDC(toolbarWindow);
        BitBlt(canvas->dc(), 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
        ReleaseDC(toolbarWindow, window);
        return canvas;
    }
    HIMAGELIST images = nullptr;
};

// The four images stand for released, pressed, disabled, and pressed while disabled, in that
// order, so the cases expect 0, 1, 2 and 3.
TEST_F(PaintFixture, ButtonDrawsTheImageOfItsState) {
    struct Case {
        bool pressed, enabled;
        int image;
    } cases[] = {{false, true, 0}, {true, true, 1}, {false, false, 2}, {true, false, 3}};
    int id = 100;
    for (const Case& c : cases) {
        AddButton(TOOL_CHECK_BUTTON, id, {0, 1, 2, 3});
        WithButton(id, [&](ICustButton& b) {
            b.SetPressed(c.pressed);
            b.Enable(c.enabled);
        });
        ++id;
    }
    auto canvas = Snapshot();
    for (int i = 0; i < 4; ++i) {
        POINT centre = Centre(Item(100 + i).rect);
        EXPECT_EQ(canvas->At(centre.x, centre.y), kImageColours[cases[i].image]) << i;
    }
}

TEST_F(PaintFixture, PressedHighlightedButtonIsFilledWithItsColour) {
    // A COLORREF keeps red in its low byte: 0x80FFFF is red 255, green 255, blue 128, a light
    // yellow found nowhere in kImageColours.
    const COLORREF highlight = 0x80FFFF;
    struct Case {
        bool pressed, highlight;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    int id = 200;
    for (const Case& c : cases) {
        AddButton(TOOL_CHECK_BUTTON, id);
        WithButton(id, [&](ICustButton& b) {
            b.SetHighlightPressed(c.highlight);
            b.SetHighlightColor(highlight);
            b.SetPressed(c.pressed);
        });
        ++id;
    }
    auto canvas = Snapshot();
    for (int i = 0; i < 3; ++i) {
        RECT rect = Item(200 + i).rect;
        bool filled = cases[i].pressed && cases[i].highlight;
        // Both conditions are needed for the fill. The point near the corner shows the button's
        // ground and not its image.
        EXPECT_EQ(canvas->At(rect.left + 2, rect.top + 2) == highlight, filled) << i;
    }
    // A click on the highlighted button releases it and the fill goes.
    LeftClick(200);
    RECT rect = Item(200).rect;
    EXPECT_EQ(Snapshot()->At(rect.left + 2, rect.top + 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PaintFixture, FlyOffButtonDrawsItsCurrentFace) {
    const ToolImages faces[2] = {{0, 0, 0, 0}, {4, 4, 4, 4}};
    AddButton(TOOL_PUSH_BUTTON, 300, faces[0]);
    WithButton(300, [&](ICustButton& b) {
        // The fourth argument picks face 1, so image 4 replaces the image 0 that the button was
        // added with.
        b.SetFlyOff(2, faces, 10, 1, FLY_DOWN, 1);
    });
    POINT centre = Centre(Item(300).rect);
    EXPECT_EQ(Snapshot()->At(centre.x, centre.y), kImageColours[4]);
}

TEST_F(PaintFixture, FlyOffPopupShowsEveryFaceReleased) {
    const ToolImages faces[2] = {{0, 1, 2, 3}, {4, 1, 2, 3}};
    AddButton(TOOL_CHECK_BUTTON, 310, faces[0]);
    WithButton(310, [&](ICustButton& b) {
        b.SetFlyOff(2, faces, 10, 0, FLY_DOWN, 1);
        // Both faces share image 1 for the pressed state, so a popup that copied the button's
        // state would show that colour in both cells.
        b.SetPressed(1);
    });
    HWND popup = hostcore::OpenToolbarFlyOff(toolbarWindow, 310);
    ASSERT_NE(popup, nullptr);
    RECT client{};
    GetClientRect(popup, &client);
    Canvas canvas(client.right, client.bottom);
    // WM_PRINTCLIENT makes the popup draw into the given DC, so the result does not depend on what
    // covers it on the screen.
    SendMessageA(popup, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    const struct {
        int face;
        COLORREF colour;  // of the face's image
    } faceImages[] = {{0, kImageColours[0]}, {1, kImageColours[4]}};
    for (const auto& f : faceImages) {
        RECT cell{};
        ASSERT_TRUE(hostcore::GetToolbarFlyOffFace(toolbarWindow, f.face, &cell));
        POINT centre = Centre(cell);
        EXPECT_EQ(canvas.At(centre.x, centre.y), f.colour) << f.face;
    }
}

TEST_F(PaintFixture, BottomBorderIsALineAtTheBottom) {
    AddButton(TOOL_PUSH_BUTTON, 400);
    auto before = Snapshot();
    EXPECT_EQ(before->At(1, before->height() - 1), GetSysColor(COLOR_BTNFACE));
    toolbar->SetBottomBorder(1);
    auto after = Snapshot();
    // Points near both ends and in the middle show that the line spans the width.
    for (int x : {1, after->width() / 2, after->width() - 2})
        EXPECT_EQ(after->At(x, after->height() - 1), GetSysColor(COLOR_3DSHADOW)) << x;
}

TEST_F(PaintFixture, MissingImagesAndBadIndicesDrawAnEmptyButton) {
    // The list has images 0 to 4, so all four of these indices miss it.
    AddButton(TOOL_PUSH_BUTTON, 500, {-1, kImageCount, 1000, -7});
    AddButton(TOOL_CHECK_BUTTON, 501, {0, 0, 0, 0});
    POINT bad = Centre(Item(500).rect), good = Centre(Item(501).rect);
    EXPECT_EQ(Snapshot()->At(bad.x, bad.y), GetSysColor(COLOR_BTNFACE));
    // Button 501 has a valid index but no list to take it from, and falls back to the plain face.
    toolbar->SetImage(nullptr);
    EXPECT_EQ(Snapshot()->At(good.x, good.y), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
