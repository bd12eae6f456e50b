// Label measurement: the summed advance tables give exactly what GetTextExtentPoint32A
// gives for every label of the test scenes at every paint-font height and the reference
// height, anything else goes to the call (the wide one outside ASCII); and the label fonts
// resolve to the face the Wine prefix pins, so a known label measures the same on every
// machine.
#include "PluginFixture.h"

#include "DemoScene.h"
#include "layout/LabelMeasure.h"
#include "render/PaintLabels.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace quillo::test {
namespace {

// Every label the tests and the demo show, with and without material names, the names of
// the benchmark's scenes, and odd ones.
std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const scenefiles::NodeDesc& n : scenefiles::DemoSceneDesc().nodes) {
        labels.push_back(n.name);
        if (n.material) labels.push_back(n.name + "(" + n.material->name + ")");
    }
    for (const char* stem : {"Box", "Sphere", "Cylinder", "Omni", "Camera", "Dummy", "Line", "Teapot", "Bone",
                             "Point", "Mesh", "Plane", "Light", "Group", "Spline", "Helper", "Biped"})
        for (int i : {0, 1, 7, 42, 1234, 99999}) labels.push_back(stem + std::to_string(i));
    for (const char* label : {"Box01", "Sphere01", "Light01", "Camera01", "Camera01.Target", "Scene Root", "A", "",
                              " ", "  leading and trailing  ", "Renamed7MMMMMM", "Alpha Prime(Wood)", "W", "iiii",
                              "x{|}~!\"#$%&'()*+,-./:;<=>?@[\\]^_`", "AVAWAYToTaLTfffi"})
        labels.push_back(label);
    std::string all;
    for (int c = 0x20; c < 0x7F; ++c) all += static_cast<char>(c);
    labels.push_back(all);
    return labels;
}

class LabelMeasureTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        dc_ = CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        DeleteDC(dc_);
        PluginTest::TearDown();
    }
    HDC dc_ = nullptr;
};

TEST_F(LabelMeasureTest, SumsEqualTheCallForEveryLabelAtEveryHeight) {
    const std::vector<std::string> labels = Labels();
    std::vector<int> heights;
    for (int h = 1; h <= 64; ++h) heights.push_back(h);
    heights.push_back(100);
    for (int h : heights) {
        Font font = CreateLabelFont(h);
        HGDIOBJ old = SelectObject(dc_, font.get());
        const LabelMeasurer measurer(dc_);
        EXPECT_TRUE(measurer.Summing()) << h;
        EXPECT_EQ(measurer.CellHeight(), h);
        for (const std::string& label : labels) {
            SIZE expected{0, 0};
            GetTextExtentPoint32A(dc_, label.c_str(), static_cast<int>(label.size()), &expected);
            const SIZE got = measurer.Measure(label.c_str(), static_cast<int>(label.size()));
            ASSERT_TRUE(got.cx == expected.cx && got.cy == expected.cy)
                << "'" << label << "' at " << h << ": " << got.cx << "x" << got.cy << ", the call "
                << expected.cx << "x" << expected.cy;
        }
        SelectObject(dc_, old);
    }
}

// A control character goes to the call; a label outside ASCII (names of any script, and
// bytes that are not UTF-8, which read as U+FFFD) to the wide call on the text as the
// process's UTF-8 code page reads it.
TEST_F(LabelMeasureTest, OtherCharactersGoToTheCall) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    Font font = CreateLabelFont(12);
    HGDIOBJ old = SelectObject(dc_, font.get());
    const LabelMeasurer measurer(dc_);
    const struct {
        const char* label;
        const wchar_t* shown;
    } cases[] = {{"tab\there", L"tab\there"},
                 {"Caf\u00e9", L"Caf\u00e9"},
                 {"\u4e2d\u56fd\u83dc", L"\u4e2d\u56fd\u83dc"},
                 {"\u041a\u0443\u04311(\u03ba\u03cd\u03b2\u03bf\u03c2)", L"\u041a\u0443\u04311(\u03ba\u03cd\u03b2\u03bf\u03c2)"},
                 {"\U0001F3A9 Hat", L"\U0001F3A9 Hat"},
                 {"\x80\x81\xFF", L"\uFFFD\uFFFD\uFFFD"}};
    for (const auto& c : cases) {
        SIZE expected{0, 0};
        GetTextExtentPoint32W(dc_, c.shown, static_cast<int>(std::wcslen(c.shown)), &expected);
        const SIZE got = measurer.Measure(c.label, static_cast<int>(std::strlen(c.label)));
        EXPECT_TRUE(got.cx == expected.cx && got.cy == expected.cy)
            << c.label << ": " << got.cx << "x" << got.cy << ", the call " << expected.cx << "x" << expected.cy;
    }
    SelectObject(dc_, old);
}

// What tools/wine-prefix pins: the empty face name with FF_MODERN resolves to Wine's Tahoma
// (through "Courier New"), whatever fonts the machine has; the dialogs' faces are Wine's.
TEST_F(LabelMeasureTest, TheLabelFontsAreThePinnedFace) {
    struct Case {
        int height;
        const char* label;
        LONG cx, cy;
    } cases[] = {{100, "Box01", 224, 100}, {12, "Table Leg 1", 53, 12}};
    for (const Case& c : cases) {
        Font font = c.height == 100 ? CreateReferenceFont() : CreateLabelFont(c.height);
        HGDIOBJ old = SelectObject(dc_, font.get());
        char face[LF_FACESIZE] = "";
        GetTextFaceA(dc_, sizeof face, face);
        EXPECT_STREQ(face, "Tahoma");
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc_, c.label, static_cast<int>(std::strlen(c.label)), &extent);
        EXPECT_EQ(extent.cx, c.cx) << c.label;
        EXPECT_EQ(extent.cy, c.cy) << c.label;
        SelectObject(dc_, old);
    }
    for (const char* dialogFace : {"MS Sans Serif", "MS Shell Dlg", "Tahoma"}) {
        Font font = MakeFont(-11, FW_NORMAL, ANSI_CHARSET, DEFAULT_PITCH, dialogFace);
        HGDIOBJ old = SelectObject(dc_, font.get());
        char face[LF_FACESIZE] = "";
        GetTextFaceA(dc_, sizeof face, face);
        EXPECT_STREQ(face, dialogFace);
        SelectObject(dc_, old);
    }
}

}  // namespace
}  // namespace quillo::test
