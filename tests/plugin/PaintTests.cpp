// Painting, rendered into device-independent bitmaps and read back pixel by pixel: the
// pens of the lines, the arrowheads, the fills, hatches, outlines, inner frames and labels
// of the boxes, what is and is not drawn, buffering and erasing, WM_PRINTCLIENT, and that
// painting leaves no GDI object behind.
#include "PaintSupport.h"

#include "render/BoxAppearance.h"
#include "render/LinkDrawing.h"
#include "render/PaintLabels.h"

#include <map>
#include <memory>
#include <set>

namespace quillo::test {
namespace {

class LineTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        parent = Node("Parent");
        child = Node("Child", parent);
        looker = Node("Looker");
        aim = Node("Aim");
        scene().SetTarget(looker, aim);
        Build();
        // Parent line at x = 100 from y = 50 to 200, target line at x = 250.
        Place(parent, 100, 50, 10);
        Place(child, 100, 200, 10);
        Place(looker, 250, 50, 10);
        Place(aim, 250, 200, 10);
    }
    HostNode *parent, *child, *looker, *aim;
};

TEST_F(LineTest, PensFollowTheirTable) {
    struct Case {
        const char* what;
        bool selected;
        bool endIsMember;
        COLORREF parentLine;
        COLORREF targetLine;
    } cases[] = {
        {"plain", false, false, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"to a group member", false, true, RGB(0, 0, 200), RGB(0, 0, 200)},
        {"from a selected box", true, false, RGB(200, 0, 0), RGB(200, 128, 128)},
        {"selected, to a member", true, true, RGB(200, 0, 200), RGB(200, 0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client->UnlistAllSelected();
        if (c.selected) {
            client->ListSelected(Window(parent));
            client->ListSelected(Window(looker));
        }
        scene().SetGroupMember(child, c.endIsMember);
        scene().SetGroupMember(aim, c.endIsMember);
        Canvas canvas(kWidth, kHeight);
        Paint(canvas);
        EXPECT_EQ(canvas.At(100, 90), c.parentLine) << ColourText(canvas.At(100, 90));
        EXPECT_EQ(canvas.At(250, 90), c.targetLine) << ColourText(canvas.At(250, 90));
        EXPECT_EQ(canvas.At(175, 90), kBackground);
    }
}

TEST_F(LineTest, ArrowheadOfAHundredPixelVerticalLine) {
    Place(child, 100, 150, 10);
    Canvas canvas(kWidth, kHeight);
    Paint(canvas);
    // The tip at the midpoint; barbs from 15 pixels back toward the parent, 5 to either side.
    for (POINT p : {POINT{95, 85}, POINT{105, 85}, POINT{100, 100}, POINT{97, 91}, POINT{103, 91}})
        EXPECT_EQ(canvas.At(p.x, p.y), RGB(0, 0, 0)) << p.x << ", " << p.y;
    for (POINT p : {POINT{94, 85}, POINT{106, 85}, POINT{95, 84}, POINT{96, 100}})
        EXPECT_EQ(canvas.At(p.x, p.y), kBackground) << p.x << ", " << p.y;
    const LinkShape shape = ShapeOfLink(*Window(parent), *Window(child));
    EXPECT_EQ(shape.barb1.x, 95);
    EXPECT_EQ(shape.barb1.y, 85);
    EXPECT_EQ(shape.barb2.x, 105);
    EXPECT_EQ(shape.tip.y, 100);
}

TEST_F(LineTest, BarbsBesideTheLinesRectangleArePaintedWhereTheyAreAskedFor) {
    Place(child, 100, 150, 10);
    Canvas whole(kWidth, kHeight);
    Paint(whole);
    // An update rectangle left of the vertical line, over the left barb only.
    const RECT left{93, 80, 99, 100};
    Canvas part(kWidth, kHeight);
    HRGN clip = CreateRectRgnIndirect(&left);
    SelectClipRgn(part.dc(), clip);
    Paint(part, true, left);
    SelectClipRgn(part.dc(), nullptr);
    DeleteObject(clip);
    EXPECT_EQ(part.Count(left, kBlack), whole.Count(left, kBlack));
    EXPECT_GT(part.Count(left, kBlack), 4);
}

TEST_F(LineTest, AZeroLengthLineTakesTheCapAndLongLinesAreNotDrawn) {
    Place(child, 100, 50, 10);
    LinkShape shape = ShapeOfLink(*Window(parent), *Window(child));
    EXPECT_TRUE(shape.drawn);
    EXPECT_TRUE(shape.barb1.x == shape.tip.x && shape.barb1.y == shape.tip.y);
    EXPECT_TRUE(shape.barb2.x == shape.tip.x && shape.barb2.y == shape.tip.y);
    Place(child, 100 + 15535, 50, 10);
    EXPECT_FALSE(ShapeOfLink(*Window(parent), *Window(child)).drawn);
    Place(child, 100 + 15534, 50, 10);
    EXPECT_TRUE(ShapeOfLink(*Window(parent), *Window(child)).drawn);
}

TEST_F(LineTest, TargetLinesOnlyWhereTheTargetNamesTheNodeBack) {
    HostNode* second = Node("Second");
    HostNode* owner = Node("Owner");
    Build();
    Place(parent, 100, 50, 10);
    Place(child, 100, 200, 10);
    Place(aim, 250, 200, 10);
    Place(looker, 250, 50, 10);  // looked first: named back
    Place(second, 330, 120, 10);
    Place(owner, 20, 20, 10);
    scene().SetTarget(second, scene().FindByName("Aim"));
    ASSERT_EQ(aim->GetTargetingNode(), looker);
    Canvas canvas(kWidth, kHeight);
    Paint(canvas);
    EXPECT_EQ(canvas.At(250, 90), RGB(255, 255, 255));
    // Nothing on the way from Second (330, 120) to Aim (250, 200).
    EXPECT_EQ(canvas.At(290, 160), kBackground);
}

// The hatch of a box: which diagonals carry its lines.
std::string HatchOf(const Canvas& c, const RECT& area, COLORREF lines) {
    std::map<int, int> down, up;
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (c.At(x, y) == lines) {
                ++down[((x - y) % 8 + 8) % 8];
                ++up[(x + y) % 8];
                ++n;
            }
    if (n == 0) return "none";
    auto biggest = [](const std::map<int, int>& m) {
        int best = 0;
        for (auto& [k, v] : m) best = std::max(best, v);
        return best;
    };
    if (biggest(down) == n) return "forward";  // lines falling to the right: HS_FDIAGONAL
    if (biggest(up) == n) return "backward";   // rising to the right: HS_BDIAGONAL
    if (biggest(down) + biggest(up) >= n) return "cross";
    return "other";
}

class BoxTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        box = Node(".");
        scene().SetWireColor(box, RGB(0, 100, 0));
        Build();
        Place(box, 200, 150, 40);
        w = Window(box);
    }
    // Paints and returns the canvas's colour at a point of the fill, left of the label.
    COLORREF Fill(Canvas& canvas) {
        Paint(canvas);
        return canvas.At(static_cast<int>(w->Box().left) + 3, static_cast<int>(w->Box().top) + 4);
    }
    HostNode* box;
    NodeWindow* w = nullptr;
};

TEST_F(BoxTest, HatchStylesForTheHiddenStates) {
    Canvas canvas(kWidth, kHeight);
    scene().SetHidden(box, true);  // IsHidden, no hide flags: IsHidden(all) is 0
    Paint(canvas);
    EXPECT_EQ(HatchOf(canvas, Inside(w, 2), kWhite), "forward");
    EXPECT_GT(canvas.Count(Inside(w, 2), RGB(0, 100, 0)), 100);  // the box colour between the lines

    scene().SetHideFlags(HIDE_CAMERAS);  // IsHidden and IsHidden(all)
    Paint(canvas);
    EXPECT_EQ(HatchOf(canvas, Inside(w, 2), kWhite), "cross");

    scene().SetHidden(box, false);
    scene().SetHideFlags(HIDE_OBJECTS);  // hidden from view by its category only
    Paint(canvas);
    EXPECT_EQ(HatchOf(canvas, Inside(w, 2), kWhite), "backward");

    scene().SetFrozen(box, true);  // hatch lines grey for a frozen node, over black in Standard
    client->colourMode = COLOUR_STANDARD;
    Paint(canvas);
    EXPECT_EQ(HatchOf(canvas, Inside(w, 2), kFrozenGrey), "backward");
    scene().SetHideFlags(0);
    EXPECT_EQ(Fill(canvas), kFrozenGrey);
}

TEST_F(BoxTest, LabelColourFollowsTheAverageOfTheFill) {
    scene().Rename(box, "WWWWWW");
    struct Case {
        COLORREF fill;
        COLORREF text;
        COLORREF notText;
    } cases[] = {{RGB(90, 90, 90), kWhite, kBlack}, {RGB(100, 100, 100), kBlack, kWhite}};
    for (const Case& c : cases) {
        scene().SetWireColor(box, c.fill);
        Canvas canvas(kWidth, kHeight);
        EXPECT_EQ(Fill(canvas), c.fill);
        EXPECT_GT(canvas.Count(Inside(w, 2), c.text), 20) << ColourText(c.fill);
        EXPECT_EQ(canvas.Count(Inside(w, 2), c.notText), 0) << ColourText(c.fill);
    }
}

TEST_F(BoxTest, ColourModesMaterialsAndSelection) {
    Canvas canvas(kWidth, kHeight);
    scene().SetMaterial(box, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "M", Color{0.5f, 0.25f, 1.0f}});
    EXPECT_EQ(Fill(canvas), RGB(0, 100, 0));  // object colour mode
    client->colourMode = COLOUR_MATERIAL;
    EXPECT_EQ(Fill(canvas), RGB(128, 64, 255));
    scene().SetMaterial(box, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "M", Color{1.01f, -0.5f, 0.5f}});
    EXPECT_EQ(Fill(canvas), RGB(255, 0, 128));  // held to 0..1 first
    scene().SetMaterial(box, hostcore::MaterialDesc{Class_ID(9, 9), "Other", Color{1, 1, 1}});
    EXPECT_EQ(Fill(canvas), RGB(0, 100, 0));  // another class: the object colour
    client->colourMode = COLOUR_STANDARD;
    EXPECT_EQ(Fill(canvas), kBlack);
    scene().SetFrozen(box, true);
    EXPECT_EQ(Fill(canvas), kFrozenGrey);
    client->colourMode = 12345;  // any other value: as Standard
    EXPECT_EQ(Fill(canvas), kFrozenGrey);
    client->ListSelected(w);
    EXPECT_EQ(Fill(canvas), kWhite);
    w->orphan = true;
    EXPECT_EQ(ChooseBoxColours(*w, ReadBoxState(*w), COLOUR_OBJECT).text, kOrphanTextGrey);
    w->orphan = false;
    scene().SetHidden(box, true);  // selected and hidden: the frozen shade, solid
    EXPECT_EQ(Fill(canvas), kFrozenGrey);
    EXPECT_EQ(HatchOf(canvas, Inside(w, 2), kWhite), "none");
}

TEST_F(BoxTest, ComponentsConvertWithRounding) {
    EXPECT_EQ(ColourComponent(0.5f), 128);
    EXPECT_EQ(ColourComponent(0.25f), 64);
    EXPECT_EQ(ColourComponent(1.0f), 255);
    EXPECT_EQ(ColourComponent(1.01f), 255);
    EXPECT_EQ(ColourComponent(-3.0f), 0);
    EXPECT_EQ(ColourComponent(0.0f / 0.0f), 0);
}

TEST_F(BoxTest, GroupOutlinesAndTheCollapsedFrame) {
    Canvas canvas(kWidth, kHeight);
    scene().SetGroupHead(box, true);
    Paint(canvas);
    const int cx = static_cast<int>((w->Box().left + w->Box().right) / 2), top = static_cast<int>(w->Box().top);
    const int left = static_cast<int>(w->Box().left), cy = static_cast<int>((w->Box().top + w->Box().bottom) / 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas.At(cx - 8, top + i), kGroupOutlineBlue) << i;
    EXPECT_EQ(canvas.At(cx - 8, top + 3), RGB(0, 100, 0));
    client->ListSelected(w);
    Paint(canvas);
    EXPECT_EQ(canvas.At(cx - 8, top + 2), kBlack);
    client->UnlistAllSelected();

    scene().SetGroupHead(box, false);
    scene().SetGroupMember(box, true);
    Paint(canvas);
    EXPECT_EQ(canvas.At(cx - 8, top), kGroupOutlineBlue);
    EXPECT_EQ(canvas.At(cx - 8, top + 1), RGB(0, 100, 0));

    EXPECT_EQ(canvas.At(left + 4, cy), RGB(0, 100, 0));
    w->collapsed = true;
    client->NoteGeometryChanged();
    Paint(canvas);
    EXPECT_EQ(canvas.At(left + 4, cy), kGroupOutlineBlue);  // the inner frame, same pen
    EXPECT_EQ(canvas.At(cx - 8, top + 4), kGroupOutlineBlue);
    EXPECT_EQ(canvas.At(left + 5, cy), RGB(0, 100, 0));
}

TEST_F(BoxTest, LabelsGoAtHeightEightAndComeBackAtNine) {
    scene().Rename(box, "WWWWWWWW");
    scene().SetWireColor(box, kBlack);
    for (int h : {8, 9, 12}) {
        Place(box, 200, 150, static_cast<float>(h));
        Canvas canvas(kWidth, kHeight);
        Paint(canvas);
        const RECT inside = Inside(w, 1);
        const int ink = (inside.right - inside.left) * (inside.bottom - inside.top) - canvas.Count(inside, kBlack);
        if (h == 8)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0) << h;
    }
}

// A label of any script draws its glyphs: "中国菜" shows neither as "???" (what a lossy code
// page made of it) nor as the empty boxes of characters no font has (private-use ones); a
// Cyrillic label keeps within the box fitted to it (read as Windows-1252, its bytes would
// draw twice as many letters); an emoji the label's font cannot draw leaves the rest drawn.
TEST_F(BoxTest, LabelsOfAnyScriptDrawTheirGlyphs) {
    scene().SetWireColor(box, kBlack);
    const auto painted = [&](const std::string& label) {
        scene().Rename(box, label.c_str());
        Place(box, 200, 150, 20);
        auto canvas = std::make_unique<Canvas>(kWidth, kHeight);
        Paint(*canvas);
        return canvas;
    };
    const auto chinese = painted("\u4e2d\u56fd\u83dc");
    EXPECT_NE(chinese->FirstDifference(*painted("???")), "");
    EXPECT_NE(chinese->FirstDifference(*painted("\uE000\uE001\uE002")), "");
    EXPECT_NE(painted("\U0001F3A9 Hat")->FirstDifference(*painted("\U0001F3A9")), "");

    const auto cyrillic = painted("\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
    const int left = static_cast<int>(w->Box().left), right = static_cast<int>(w->Box().right);
    const int top = static_cast<int>(w->Box().top), bottom = static_cast<int>(w->Box().bottom);
    EXPECT_EQ(cyrillic->Count(RECT{0, top, left - 1, bottom}, kBackground), (left - 1) * (bottom - top));
    EXPECT_EQ(cyrillic->Count(RECT{right + 1, top, kWidth, bottom}, kBackground), (kWidth - right - 1) * (bottom - top));
    const RECT inside = Inside(w, 1);
    EXPECT_GT((inside.right - inside.left) * (inside.bottom - inside.top) - cyrillic->Count(inside, kBlack), 0);
}

TEST_F(PaintTest, WhatIsNotDrawn) {
    HostNode* helper = Node("Helper", nullptr, NodeKind::Helper);
    HostNode* geometry = Node("Geometry", helper);
    HostNode* folded = Node("Folded", nullptr, NodeKind::Helper);
    HostNode* inner = Node("Inner", folded);
    HostNode* deeper = Node("Deeper", inner);
    Build();
    Place(helper, 100, 50, 12);
    Place(geometry, 100, 200, 12);
    Place(folded, 300, 50, 12);
    Place(inner, 300, 150, 12);
    Place(deeper, 300, 250, 12);
    NodeWindow* root = client->RootWindow();
    SetBox(root, 180, 220, 140, 152);  // the root's box, in view: never drawn
    Window(folded)->collapsed = true;
    client->filterMask &= ~1u;  // geometry filtered out
    client->NoteGeometryChanged();
    Canvas canvas(kWidth, kHeight);
    Paint(canvas);
    EXPECT_EQ(canvas.Count(RECT{180, 140, 220, 152}, kBackground), 40 * 12);
    // Filtered out: not drawn (nor fitted), but its line stays, up to its centre.
    const RECT filtered = Inside(Window(geometry), 0);
    EXPECT_EQ(canvas.Count(filtered, kBackground) + canvas.Count(filtered, kBlack), 40 * 12);
    EXPECT_EQ(canvas.At(100, 120), kBlack);
    EXPECT_EQ(canvas.At(100, 199), kBlack);
    // Below the collapsed box: no boxes, no lines; its own box is drawn with its frame.
    EXPECT_EQ(canvas.Count(RECT{260, 100, 340, 290}, kBackground), 80 * 190);
    EXPECT_NE(canvas.At(300, 50), kBackground);
}

TEST_F(PaintTest, MaterialNamesWidenBoxesAroundTheirCentres) {
    HostNode* a = Node("Crate");
    scene().SetMaterial(a, hostcore::MaterialDesc{STANDARD_MATERIAL_CLASS_ID, "Weathered Oak", Color{0, 0, 0}});
    Build();
    Place(a, 200, 100, 15);
    Canvas canvas(kWidth, kHeight);
    Paint(canvas);
    NodeWindow* w = Window(a);
    const float narrow = w->Box().right - w->Box().left, centre = (w->Box().left + w->Box().right) / 2;
    client->showMaterialNames = true;
    Paint(canvas, false);
    EXPECT_GT(w->Box().right - w->Box().left, narrow + 30);
    EXPECT_EQ((w->Box().left + w->Box().right) / 2, centre);
    // Double buffered, a paint without erasing still starts from the background.
    EXPECT_EQ(canvas.At(5, 5), kBackground);

    // Without the buffer, a paint without erasing keeps what was there, unless boxes may
    // have become narrower: then it erases first.
    client->doubleBuffer = false;
    const int wideLeft = static_cast<int>(w->Box().left);
    canvas.Fill(RGB(255, 0, 255));
    Paint(canvas, false);
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 255));
    client->showMaterialNames = false;
    Paint(canvas, false);
    EXPECT_EQ(canvas.At(5, 5), kBackground);
    EXPECT_EQ(canvas.At(wideLeft + 2, 100), kBackground);  // the wide box's left part is gone
    canvas.Fill(RGB(255, 0, 255));
    client->filterMask = 0;  // a category filtered out: boxes gone
    Paint(canvas, false);
    EXPECT_EQ(canvas.At(200, 100), kBackground);
}

TEST_F(PaintTest, PrintClientAndPaintsShareThePainterAndLeaveNothingBehind) {
    HostNode* a = Node("Alpha");
    Node("Beta", a);
    Build();
    ViewTransform(*client).ZoomExtents(false);
    Canvas painted(kWidth, kHeight), printed(kWidth, kHeight);
    Paint(painted);
    SendMessageA(client->ClientWindow(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.dc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(printed.FirstDifference(painted), "");
    EXPECT_NE(painted.Count(RECT{0, 0, kWidth, kHeight}, kBackground), kWidth * kHeight);

    // The window's own paints keep their buffer from the first one on (freed with the
    // window, which the fixture checks): none leaves anything more.
    InvalidateRect(client->ClientWindow(), nullptr, TRUE);
    UpdateWindow(client->ClientWindow());
    const HandleCounts before = LiveHandles();
    for (int i = 0; i < 1000; ++i) {
        client->doubleBuffer = i % 2 == 0;
        Paint(painted, i % 3 == 0);
        if (i % 10 == 0) {
            InvalidateRect(client->ClientWindow(), nullptr, TRUE);
            UpdateWindow(client->ClientWindow());
        }
    }
    EXPECT_EQ(LiveHandles(), before);
}

TEST(PaintFont, HeightIsFourFifthsOfTheBoxAtLeastOne) {
    EXPECT_EQ(PaintFontHeight(15.0f), 12);
    EXPECT_EQ(PaintFontHeight(9.0f), 7);
    EXPECT_EQ(PaintFontHeight(1.0f), 1);
    EXPECT_EQ(PaintFontHeight(0.5f), 1);
    EXPECT_EQ(PaintFontHeight(80.0f), 64);
}

}  // namespace
}  // namespace quillo::test
