// Every label of the viewport pane can be read: whatever the object colour, selected or
// not, the text keeps its colour and stands out from what is behind it; and the pane
// draws those backdrops.
#include "AppFixture.h"

#include "windows/LabelLook.h"

#include <algorithm>

using namespace apptest;
using scenehost::ContrastRatio;
using scenehost::LabelLookFor;

namespace {

constexpr COLORREF kPane = RGB(112, 112, 112);

std::vector<COLORREF> ColoursToTry() {
    // The palettes the host gives nodes (new ones, glTF imports, the demo), then a sweep.
    std::vector<COLORREF> colours = {
        RGB(0xE5, 0x56, 0x56), RGB(0x56, 0xA5, 0xE5), RGB(0x8A, 0xD6, 0x5C), RGB(0xE5, 0xC1, 0x56),
        RGB(0xB0, 0x6A, 0xD6), RGB(0x5C, 0xD6, 0xC6), RGB(230, 25, 75),    RGB(60, 180, 75),
        RGB(255, 225, 25),     RGB(0, 130, 200),      RGB(245, 130, 48),    RGB(145, 30, 180),
        RGB(70, 240, 240),     RGB(240, 50, 230),     RGB(210, 245, 60),    RGB(0, 128, 128),
        RGB(170, 110, 40),     RGB(128, 0, 0),        RGB(160, 160, 160),   RGB(112, 112, 112)};
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51) colours.push_back(RGB(r, g, b));
    return colours;
}

}  // namespace

TEST(ViewportLabels, EveryColourReadsOnItsBackdropSelectedOrNot) {
    for (COLORREF colour : ColoursToTry()) {
        for (bool selected : {false, true}) {
            const scenehost::LabelLook look = LabelLookFor(colour, selected, kPane);
            EXPECT_EQ(look.text, colour);
            EXPECT_GE(ContrastRatio(look.text, look.backdrop), scenehost::kLegibleContrast)
                << std::hex << colour << (selected ? " selected" : "");
            // A selected label always shows as selected (framed); another gets a backdrop only when
            // it needs one.
            EXPECT_EQ(look.boxed, selected || ContrastRatio(colour, kPane) < scenehost::kLegibleContrast);
            EXPECT_EQ(look.framed, selected);
            // A frame drawn reads on the backdrop too.
            if (look.framed) {
                EXPECT_GE(ContrastRatio(look.frame, look.backdrop), scenehost::kLegibleContrast);
            }
        }
    }
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
}

TEST_F(AppTest, TheViewportDrawsDarkLabelsOnALightBackdrop) {
    for (COLORREF colour : {RGB(128, 0, 0), RGB(0, 128, 128), RGB(255, 255, 255)}) {
        hostcore::HostNode* node = Make("Label" + std::to_string(colour));
        hostcore::Scene::Get().SetWireColor(node, colour);
    }
    const std::vector<COLORREF> pixels = ClientPixels(Main().Viewport().Window(), true);
    const auto count = [&](COLORREF c) { return std::count(pixels.begin(), pixels.end(), c); };
    EXPECT_GT(count(RGB(128, 0, 0)), 0);
    EXPECT_GT(count(RGB(255, 255, 255)), 0);
    // Two light backdrops (dark red, teal); white text stays on the pane.
    const scenehost::LabelLook look = LabelLookFor(RGB(128, 0, 0), false, kPane);
    ASSERT_TRUE(look.boxed);
    EXPECT_GT(count(look.backdrop), 100);
}
