// The module as the host loads it: its four exports, its one class and its entry point.
#include "ShellFixture.h"

#include "QuilloIds.h"

#include <thread>
#include <vector>

namespace shelltest {
namespace {

// Works through the function pointers and module handle the shared PluginHost holds. The ASSERTs
// come first because a null export would otherwise be called below, and ASSERT leaves the test
// where EXPECT would go on.
TEST(PluginModule, ExportsDescribeOneUtilityClass) {
    PluginHost& h = PluginHost::Get();
    ASSERT_NE(h.module, nullptr);
    ASSERT_NE(h.libDescription, nullptr);
    ASSERT_NE(h.libNumberClasses, nullptr);
    ASSERT_NE(h.libClassDesc, nullptr);
    ASSERT_NE(h.libVersion, nullptr);

    EXPECT_EQ(h.libNumberClasses(), 1);
    EXPECT_EQ(h.libVersion(), 0x07D00500u);
    EXPECT_STRNE(h.libDescription(), "");
    // With one class the valid index is 0 alone, so 1 is the first past the end and -1 the first
    // below; both must give null.
    EXPECT_EQ(h.libClassDesc(1), nullptr);
    EXPECT_EQ(h.libClassDesc(-1), nullptr);

    ClassDescriptor* cd = h.libClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    const char* description = h.libDescription();
    const char* className = cd->ClassName();
    const char* category = cd->Category();
    // The result is dropped on purpose. The three pointers above are kept uncopied, so an answer
    // built in a buffer that later calls reuse would show up in the comparisons below.
    h.libDescription();
    // Each answer stays valid while the host asks the next question.
    EXPECT_STREQ(description, "Quillo View: the scene hierarchy as a live diagram, by the Quillo View team");
    EXPECT_STREQ(className, "QuilloUtil");
    EXPECT_STREQ(category, "Scene Management");
    EXPECT_EQ(cd->SuperClassID(), 4128u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x767C5283, 0x3DDD3722));
    EXPECT_EQ(cd->OkToCreate(GetCOREInterface()), 1);
    EXPECT_EQ(cd->HasClassParams(), 0);
    // One static utility object, whatever the argument.
    EXPECT_EQ(cd->Create(0), cd->Create(1));
    // The object handed out is the very one the fixture holds as its utility, compared by address.
    EXPECT_EQ(cd->Create(0), static_cast<void*>(h.utility));
}

// Counts overlapping matches too, since each search resumes one character after the last hit
// began: "aa" in "aaa" gives 2. The word should not be empty, which would match at every position.
size_t Occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(PluginModule, EntryPointInitialisesTheControlsOnce) {
    PluginHost& h = PluginHost::Get();
    ASSERT_NE(h.module, nullptr);
    EXPECT_EQ(Occurrences(h.loadLog, "controls initialised"), 1u);
    // A new thread calls the entry point twice more (attach and detach); loading the module
    // again calls nothing new. Neither initialises again.
    h.ClearLog();
    // The join matters: the thread has to have come and gone before the log is read.
    std::thread([] {}).join();
    // For a module already loaded, LoadLibrary returns the same handle and raises its reference
    // count. The FreeLibrary below takes back just that one reference, so the module stays loaded
    // for the other tests.
    HMODULE again = LoadLibraryA("plugins\\quilloview.dll");
    EXPECT_EQ(again, h.module);
    if (again) FreeLibrary(again);
    EXPECT_EQ(Occurrences(h.log, "controls initialised"), 0u);
    // The custom toolbar class the controls provide is there for the toolbar dialog.
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(h.module, "CustToolBar", &wc));
}

// The pixels of a module bitmap, top row first, as 0x00RRGGBB.
std::vector<DWORD> Pixels(HMODULE module, int id, int* width, int* height) {
    // If the bitmap can't be loaded, the result is empty and width and height are left untouched.
    // The caller starts them at 0, so its size checks stop the test before any pixel is indexed.
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(id));
    std::vector<DWORD> pixels;
    if (!bitmap) return pixels;
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for the top row first, so pixel (x, y) lies at y * width + x.
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, and one DWORD per pixel is exactly the buffer's
    // size.
    bi.bmiHeader.biBitCount = 32;
    pixels.resize(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    // The top byte carries no colour; clearing it lets callers compare with plain 0 and 0xFFFFFF.
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Every image the toolbar names has artwork: opaque pixels in its mask, and black image
// pixels wherever the mask is transparent (the image list ORs the image over the ground).
TEST(PluginModule, ToolbarStripsHoldArtworkForEveryImageTheToolbarUses) {
    HMODULE module = PluginHost::Get().module;
    ASSERT_NE(module, nullptr);
    // The strips' index ranges join without gaps: 0-43, 44-129, 130-161 and 162-168, each first
    // being the previous first plus its cells.
    const struct {
        int image, mask, cells, first;
    } strips[] = {{279, 280, 44, 0}, {103, 104, 86, 44}, {118, 117, 32, 130}, {153, 155, 7, 162}};
    const std::vector<int> used = {0,   1,   4,   5,   6,   7,   14,  15,  48,  49,  50,  51,  54,  55,  64,
                                   65,  122, 123, 124, 125, 126, 127, 128, 129, 134, 135, 136, 137, 162, 163,
                                   164, 165, 166, 167};
    for (const auto& strip : strips) {
        int w = 0, h = 0, mw = 0, mh = 0;
        std::vector<DWORD> image = Pixels(module, strip.image, &w, &h);
        std::vector<DWORD> mask = Pixels(module, strip.mask, &mw, &mh);
        ASSERT_EQ(w, 16 * strip.cells) << strip.image;
        ASSERT_EQ(h, 15) << strip.image;
        ASSERT_EQ(mw, w) << strip.mask;
        ASSERT_EQ(mh, h) << strip.mask;
        for (int index : used) {
            // Turns a toolbar-wide index into a cell of this strip, skipping those of other
            // strips. Index 134 is past the end of the first two, is cell 4 of the third (x from
            // 64 to 79), and is negative in the fourth.
            int cell = index - strip.first;
            if (cell < 0 || cell >= strip.cells) continue;
            int opaque = 0;
            for (int y = 0; y < 15; ++y) {
                for (int x = cell * 16; x < cell * 16 + 16; ++x) {
                    size_t at = static_cast<size_t>(y * w + x);
                    // A mask pixel is either black, for opaque, or white, for transparent.
                    ASSERT_TRUE(mask[at] == 0 || mask[at] == 0xFFFFFF) << index;
                    if (mask[at] == 0)
                        ++opaque;
                    else
                        EXPECT_EQ(image[at], 0u) << "image " << index << " at " << x << "," << y;
                }
            }
            // A cell has 16 x 15 = 240 pixels; at least 13 must be opaque, so a blank or nearly
            // blank cell fails.
            EXPECT_GT(opaque, 12) << "image " << index;
        }
    }
}

// Checks the menu resource itself, loaded apart from any window. No window owns this copy, so the
// test destroys it at the end.
TEST(PluginModule, MenuBarHasTheViewsMenus) {
    HMENU menu = LoadMenuA(PluginHost::Get().module, MAKEINTRESOURCEA(102));
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* text;
        bool grayed;
    } top[] = {{"&View", false}, {"&Select", false}, {"&Groups", false}, {"S&ettings", false},
               {"Test", true},   {"PopUp", true},   {"Help", false}};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i) {
        char text[32] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, top[i].text);
        // For an item that opens a sub-menu, GetMenuState also packs the item count into the high
        // byte, hence the mask before comparing.
        EXPECT_EQ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0, top[i].grayed) << text;
    }
    MENUITEMINFOA help = {};
    help.cbSize = sizeof help;
    help.fMask = MIIM_FTYPE;
    // TRUE makes 6 a position, not a command id; it is the last entry, "Help".
    GetMenuItemInfoA(menu, 6, TRUE, &help);
    EXPECT_TRUE(help.fType & MFT_RIGHTJUSTIFY);
    // Position 1 is "&Select" and 4 its fifth entry. GetSubMenu gives null for an entry without a
    // sub-menu, which is checked below.
    HMENU named = GetSubMenu(GetSubMenu(menu, 1), 4);
    char text[32] = "";
    GetMenuStringA(GetSubMenu(menu, 1), 4, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "N&amed Selections");
    EXPECT_TRUE(GetMenuState(GetSubMenu(menu, 1), 4, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_NE(named, nullptr);
    // Lookup by command searches the sub-menus as well, so the bar's handle is enough here.
    for (int id : {IDM_ARRANGE_VERTICAL, IDM_ARRANGE_ALTERNATE}) EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) << id;
    DestroyMenu(menu);
}

}  // namespace
}  // namespace shelltest
