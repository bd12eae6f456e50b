// Pictures of the whole diagram drawn beyond the client window: at the view's scale they are
// what the view's own paint draws, pixel for pixel; painted in bands they join without a
// seam; the overview's picture, drawn from the last box painted to the first, is what
// painting forward draws, on random diagrams.
#include "PaintSupport.h"

#include "commands/NodeEdits.h"
#include "render/BoxAppearance.h"
#include "render/DiagramPicture.h"
#include "render/OverviewPicture.h"
#include "resources/QuilloIds.h"
#include "selection/DisplayFilter.h"

#include <cmath>
#include <random>

namespace quillo::test {
namespace {

// Fixture whose scene puts the different paint states side by side, so that one pixel comparison
// covers them together. MakeScene needs the client window that PaintTest::SetUp opens, and each
// test calls it before constructing its DiagramPicture.
class PictureTest : public PaintTest {
protected:
    // Boxes in every state a paint distinguishes: colours, hidden, frozen, a group member,
    // a target line, a folded box, a filtered one and a selected one.
    void MakeScene() {
        HostNode* box = Node("Box01");
        HostNode* sphere = Node("Sphere01", box);
        Node("Light01", box, NodeKind::Light);
        HostNode* camera = Node("Camera01", nullptr, NodeKind::Camera);
        HostNode* point = Node("Point01", nullptr, NodeKind::Helper);
        HostNode* teapot = Node("Teapot01", point);
        HostNode* line = Node("Line01", teapot, NodeKind::Shape);
        HostNode* member = Node("Member01", point);
        HostNode* folded = Node("Folded01");
        Node("Hidden01", folded);
        scene().SetWireColor(box, RGB(20, 160, 64));
        scene().SetWireColor(camera, RGB(200, 200, 60));
        scene().SetHidden(sphere, true);
        scene().SetFrozen(teapot, true);
        scene().SetGroupMember(member, true);
        scene().SetTarget(camera, line);
        // Collapsing and selecting act on the node windows that Window() looks up, so they come
        // after Build.
        Build();
        SetCollapsed(*Window(folded), true);
        // Line01 is the scene's only shape and also the target of Camera01, so the target line
        // runs to a box that is itself filtered out.
        DisplayFilter(*client).SetFilter(IDM_FILTER_SHAPES, false, false);
        client->ListSelected(Window(point));
    }
};

TEST_F(PictureTest, AtTheViewsScaleAPictureIsWhatTheViewPaints) {
    MakeScene();
    Canvas view(kWidth, kHeight);
    Paint(view);
    Canvas picture(kWidth, kHeight);
    const DiagramPicture diagram(*client, messages.Painter());
    // The default map stands for the view's own scale and origin, which is what makes a
    // pixel-for-pixel comparison possible.
    diagram.PaintArea(picture.dc(), PictureMap{}, RECT{0, 0, kWidth, kHeight});
    EXPECT_EQ(picture.FirstDifference(view), "");
    // Something of each kind was drawn.
    EXPECT_GT(view.Count(RECT{0, 0, kWidth, kHeight}, RGB(20, 160, 64)), 20);
    EXPECT_GT(view.Count(RECT{0, 0, kWidth, kHeight}, kWhite), 20);
}

TEST_F(PictureTest, BandsJoinWithoutASeam) {
    MakeScene();
    const DiagramPicture diagram(*client, messages.Painter());
    // Half the view's scale, shifted: labels, lines and hatches all cross band edges.
    PictureMap map;
    map.originX = -13.5;
    map.originY = -7.25;
    map.scale = 0.8;
    Canvas whole(kWidth, kHeight);
    diagram.PaintArea(whole.dc(), map, RECT{0, 0, kWidth, kHeight});
    // Hatches repeat every 8 pixels, so bands of 7 start at a different phase each time (0, 7, 6,
    // 5 and so on), and a hatch aligned to the band instead of the picture would show.
    constexpr int kBand = 7;
    for (int top = 0; top < kHeight; top += kBand) {
        Canvas band(kWidth, kBand);
        // Shifts picture row top to bitmap row 0, so PaintArea is given the same coordinates as
        // for the whole picture: with top = 14, picture row 16 lands in band row 2. GDI aligns
        // hatch brushes to device pixels, which this shift alone does not correct.
        SetViewportOrgEx(band.dc(), 0, -top, nullptr);
        diagram.PaintArea(band.dc(), map, RECT{0, top, kWidth, top + kBand});
        // 300 is not a multiple of 7: the last band starts at 294 and only its first 6 rows have a
        // counterpart in the whole picture.
        for (int y = 0; y < kBand && top + y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(band.At(x, y), whole.At(x, top + y)) << "at (" << x << ", " << top + y << ")";
    }
}

// Painting forward, everything in paint order and each pixel taken by the last to cover
// it: what the overview's reverse painting must give.
std::vector<uint32_t> PaintedForward(const DiagramPicture& picture, const PictureMap& map, int width, int height,
                                     int colourMode) {
    // Pixels are 0x00RRGGBB while a COLORREF keeps red in the low byte, so put reorders the
    // components: RGB(20, 160, 64) is stored as 0x14A040.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kOverviewBackground);
    auto put = [&](int x, int y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    };
    // Bresenham's line between the pixels holding the two centres, both ends included. From (0, 0)
    // to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1).
    auto line = [&](const NodeWindow& source, const NodeWindow& end, bool target) {
        const PointF p = map.Map(source.Box()).Centre(), e = map.Map(end.Box()).Centre();
        if (std::fabs(p.x - e.x) < 1.0f && std::fabs(p.y - e.y) < 1.0f) return;
        const LinkPen pen = ChooseLinkPen(source, end, target);
        const COLORREF c = pen.created ? pen.colour : target ? kWhite : kBlack;
        // Floor rather than a plain cast, which would round toward zero and move a centre at -0.5
        // into pixel 0.
        int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
        const int x1 = static_cast<int>(std::floor(e.x)), y1 = static_cast<int>(std::floor(e.y));
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int error = dx + dy;;) {
            put(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            // Taken once before either step, so both tests see the same error and a diagonal move
            // can change x and y together.
            const int e2 = 2 * error;
            if (e2 >= dy) error += dy, x0 += sx;
            if (e2 <= dx) error += dx, y0 += sy;
        }
    };
    // Lines go first so that boxes cover the line ends running to their centres.
    picture.ForEachLine(line);
    picture.ForEachBox([&](int, const NodeWindow& w) {
        const Box b = map.Map(w.Box());
        const int x0 = static_cast<int>(std::floor(b.left)), y0 = static_cast<int>(std::floor(b.top));
        // The right and bottom edges are exclusive and at least one past the start, so a box
        // shrunk to nothing still covers one pixel; 10.2 to 12.5 covers columns 10 to 12.
        const int x1 = std::max(x0 + 1, static_cast<int>(std::ceil(b.right)));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::ceil(b.bottom)));
        const COLORREF c = FillColourOf(ChooseBoxColours(w, ReadBoxState(w), colourMode));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    });
    return pixels;
}

TEST_F(PictureTest, TheOverviewsReversePaintingIsThePlainForwardOne) {
    // The fixed seed lets a failing round be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 6; ++round) {
        scene().Reset();
        std::vector<HostNode*> nodes;
        const int count = 30 + static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i) {
            // Parents come only from nodes already made, so the hierarchy cannot contain a cycle.
            HostNode* parent = nodes.empty() || random() % 4 == 0 ? nullptr : nodes[random() % nodes.size()];
            const NodeKind kind = random() % 5 == 0 ? NodeKind::Light : NodeKind::Geometry;
            nodes.push_back(Node("N" + std::to_string(round) + "_" + std::to_string(i), parent, kind));
            scene().SetWireColor(nodes.back(), RGB(random() % 256, random() % 256, random() % 256));
            if (random() % 7 == 0) scene().SetHidden(nodes.back(), true);
        }
        for (int t = 0; t < 5; ++t) scene().SetTarget(nodes[random() % nodes.size()], nodes[random() % nodes.size()]);
        // The new client has none of what SetUp gave the old one, so handlers and window are set
        // up again before Build.
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        OpenClientWindow(kWidth, kHeight);
        Build();
        // Indices start at 1, leaving entry 0 uncollapsed; the same box may be picked twice.
        for (int f = 0; f < 4; ++f) SetCollapsed(*client->AllNodes()[1 + random() % (client->AllNodes().Count() - 1)], true);
        if (round % 2) DisplayFilter(*client).SetFilter(IDM_FILTER_LIGHTS, false, false);
        const DiagramPicture picture(*client, messages.Painter());
        const Bounds e = picture.Extents();
        const int width = 90 + round * 20, height = 60 + round * 10;
        PictureMap map;
        // The smaller ratio fits the whole diagram, and the added 1 keeps the divisor above zero
        // for flat extents. Round 5 triples the scale so that the diagram overruns the picture and
        // clipping is compared too.
        map.scale = std::min(width / (e.maxX - e.minX + 1.0), height / (e.maxY - e.minY + 1.0)) * (round == 5 ? 3 : 1);
        map.originX = e.minX;
        map.originY = e.minY;
        std::vector<uint32_t> reverse(static_cast<size_t>(width) * height);
        DrawOverviewPicture(picture, map, width, height, reverse.data());
        const std::vector<uint32_t> forward = PaintedForward(picture, map, width, height, client->colourMode);
        for (size_t i = 0; i < forward.size(); ++i)
            ASSERT_EQ(reverse[i], forward[i]) << "round " << round << " at (" << i % width << ", " << i / width << ")";
    }
}

}  // namespace
}  // namespace quillo::test
