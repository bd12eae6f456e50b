// The painter's and the hit tests' fast paths (the spatial index, followed through zooms and
// pans by the view's map, label widths kept by slot with the names' copies, the culling of
// lines and boxes outside the update rectangle, fits repeated only where they have not
// settled, the diagram's extents kept through zoom, pan and fit) against the plain walks of
// the tree on random diagrams after zooms, pans (far from the origin too, and several
// without a paint between), moves, collapses, filters, renames, material names and
// arrangements, through a fresh buffer or the one the window's paints keep: the same
// pixels inside the update rectangle, the same box rectangles after
// each paint, the same answers of the hit tests (before the paint too) and the same extents.
#include "PaintSupport.h"
#include "PlainDiagram.h"

#include "interaction/HitTest.h"
#include "layout/BoxSizing.h"
#include "render/BoxAppearance.h"
#include "render/LinkDrawing.h"
#include "render/PaintLabels.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace quillo::test {
namespace {

// Edges are compared exactly, with no tolerance: the fast painter must leave the very same floats
// as the plain walk.
struct Rect4 {
    float left, right, top, bottom;
    bool operator==(const Rect4& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

class FastPaintTest : public PaintTest {
protected:
    std::vector<Rect4> Geometry() const {
        std::vector<Rect4> g;
        for (int i = 0; i < client->AllNodes().Count(); ++i) {
            const NodeWindow* w = client->AllNodes()[i];
            g.push_back({w->Box().left, w->Box().right, w->Box().top, w->Box().bottom});
        }
        return g;
    }
    void Restore(const std::vector<Rect4>& g) {
        for (int i = 0; i < client->AllNodes().Count(); ++i) {
            client->AllNodes()[i]->SetBox(Box{g[i].left, g[i].right, g[i].top, g[i].bottom});
        }
    }
    // Paints through the clip region a WM_PAINT of update would have; through the buffer
    // the window's own paints keep from one paint to the next when keptBuffer (its picture
    // outside the update rectangle is an earlier paint's).
    void PaintFast(Canvas& canvas, const RECT& update, bool keptBuffer = false) {
        HRGN clip = CreateRectRgnIndirect(&update);
        SelectClipRgn(canvas.dc(), clip);
        PAINTSTRUCT paint{};
        paint.hdc = canvas.dc();
        paint.fErase = TRUE;
        paint.rcPaint = update;
        messages.Painter().Paint(*client, canvas.dc(), paint, keptBuffer);
        SelectClipRgn(canvas.dc(), nullptr);
        DeleteObject(clip);
    }
    void PaintPlain(Canvas& canvas, const RECT& update) {
        HRGN clip = CreateRectRgnIndirect(&update);
        SelectClipRgn(canvas.dc(), clip);
        PlainDiagram(*client).Paint(canvas.dc(), update);
        SelectClipRgn(canvas.dc(), nullptr);
        DeleteObject(clip);
    }
    // The whole diagram's extents as a walk finds them (every box of the root's tree but the
    // root's own, collapsed or not).
    Rect4 PlainExtents() const {
        Bounds b;
        ViewTransform::SubtreeBounds(client->RootWindow(), b, false);
        return {b.minX, b.maxX, b.minY, b.maxY};
    }
    Rect4 KeptExtents() const {
        Bounds b;
        ViewTransform(*client).DiagramExtents(b, false);
        return {b.minX, b.maxX, b.minY, b.maxY};
    }
    // The hit tests against the walks at random points and at boxes' edges.
    void ExpectPlainHits(const std::function<int(int)>& pick) {
        HitTest hits = messages.Hits(*client);
        PlainDiagram walks(*client);
        for (int i = 0; i < 60; ++i) {
            int x = pick(kWidth + 40) - 20, y = pick(kHeight + 40) - 20;
            if (i % 3 == 0) {  // at a box's edge, where the rules decide
                const NodeWindow* w = client->AllNodes()[pick(client->AllNodes().Count())];
                x = static_cast<int>(w->Box().right) + pick(5) - 2;
                y = static_cast<int>(w->Box().bottom) + pick(5) - 2;
            }
            ASSERT_EQ(hits.HitBox(x, y, false), walks.HitBox(x, y)) << x << ", " << y;
            ASSERT_EQ(hits.HitLink(x, y, false), walks.HitLink(x, y)) << x << ", " << y;
        }
    }
    std::string GeometryDifference(const std::vector<Rect4>& a, const std::vector<Rect4>& b) const {
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return std::string(client->AllNodes()[static_cast<int>(i)]->node->GetName()) + ": " +
                       std::to_string(a[i].left) + ".." + std::to_string(a[i].right) + " against " +
                       std::to_string(b[i].left) + ".." + std::to_string(b[i].right);
        return "";
    }
};

// Labels of every kind the width fit meets: summed from the font's advances, or (a letter
// outside ASCII) measured by the call.
const char* const kStems[] = {"Box", "Sphere", "Omni", "Camera", "Dummy", "Line", "W", "Table Leg", "iiii", "MMMMMM",
                              "\xD0\x9A\xD1\x83\xD0\xB1"};
constexpr int kStemCount = static_cast<int>(sizeof kStems / sizeof kStems[0]);
const NodeKind kKinds[] = {NodeKind::Geometry, NodeKind::Shape,     NodeKind::Light, NodeKind::Camera,
                           NodeKind::Helper,   NodeKind::SpaceWarp, NodeKind::Other};

TEST_F(FastPaintTest, PicturesRectanglesAndHitsMatchThePlainWalks) {
    std::mt19937 random(20240601);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("diagram " + std::to_string(round));
        client.reset();
        scene().Reset();
        DrawQuilloMagic();
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
        OpenClientWindow(kWidth, kHeight);
        std::vector<HostNode*> nodes;
        const int count = 40 + pick(120);
        for (int i = 0; i < count; ++i) {
            HostNode* parent = nodes.empty() || pick(5) == 0 ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            HostNode* n = Node(std::string(kStems[pick(kStemCount)]) + std::to_string(i), parent, kKinds[pick(7)]);
            scene().SetWireColor(n, RGB(pick(256), pick(256), pick(256)));
            if (pick(4) == 0)
                scene().SetMaterial(n, hostcore::MaterialDesc{pick(3) ? STANDARD_MATERIAL_CLASS_ID : Class_ID(7, 7),
                                                              "Mat" + std::to_string(pick(1000)),
                                                              Color{pick(11) / 10.0f, pick(11) / 10.0f, 0.5f}});
            if (pick(8) == 0) scene().SetHidden(n, true);
            if (pick(8) == 0) scene().SetFrozen(n, true);
            if (pick(9) == 0) scene().SetGroupMember(n, true);
            if (pick(12) == 0) scene().SetGroupHead(n, true);
            nodes.push_back(n);
        }
        for (int i = 0; i < count / 6; ++i) {
            HostNode* a = nodes[static_cast<size_t>(pick(count))];
            HostNode* b = nodes[static_cast<size_t>(pick(count))];
            if (a != b) scene().SetTarget(a, b);
        }
        scene().SetHideFlags(pick(2) ? HIDE_LIGHTS : 0);
        Build();

        for (int step = 0; step < 16; ++step) {
            const int op = pick(12);
            SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
            NodeWindow* some = client->AllNodes()[1 + pick(client->AllNodes().Count() - 1)];
            switch (op) {
                case 0: ViewTransform(*client).ZoomAbout(0.5f + pick(200) / 100.0f, pick(kWidth), pick(kHeight)); break;
                case 1: ViewTransform(*client).PanBy(pick(400) - 200, pick(300) - 150, true); break;
                case 2:  // far from the origin, where a fit rounds
                    ViewTransform(*client).PanBy(pick(2) ? 3000000 : -3000000, 0, true);
                    ViewTransform(*client).ZoomAbout(1.37f, 0, 0);
                    ViewTransform(*client).PanBy(pick(2) ? -3000000 : 3000000, 0, true);
                    break;
                case 3:
                    if (some->children.Count() > 0) {
                        some->collapsed = !some->collapsed;
                        client->NoteGeometryChanged();
                    }
                    break;
                case 4: client->filterMask = static_cast<unsigned>(pick(64)) | (pick(3) ? 0xFFC0u : 0u); break;
                case 5: {
                    const Box b = some->Box();
                    SetBox(some, b.left + pick(60) - 30, b.right + pick(60) - 30, b.top + 7, b.bottom + 7);
                    break;
                }
                case 6: client->showMaterialNames = !client->showMaterialNames; break;
                case 7: client->colourMode = pick(2) ? COLOUR_MATERIAL : COLOUR_STANDARD; break;
                case 8:
                    if (some->selected)
                        client->UnlistSelected(some);
                    else
                        client->ListSelected(some);
                    break;
                case 9: TreeLayout(*client).ArrangeAll(pick(2) == 0); break;
                case 10: scene().Rename(static_cast<HostNode*>(some->node), "Renamed" + std::to_string(step) + kStems[pick(kStemCount)]); break;
                case 11:  // several zooms and pans without a paint between, hit tests among them
                    for (int i = 0; i < 4; ++i) {
                        if (pick(2))
                            ViewTransform(*client).ZoomAbout(0.6f + pick(100) / 80.0f, pick(kWidth), pick(kHeight));
                        else
                            ViewTransform(*client).PanBy(pick(300) - 150, pick(200) - 100, pick(2) == 0);
                        ExpectPlainHits(pick);
                        if (HasFatalFailure()) return;
                        ASSERT_EQ(KeptExtents(), PlainExtents());
                    }
                    break;
            }
            ASSERT_EQ(KeptExtents(), PlainExtents());
            const RECT whole{0, 0, kWidth, kHeight};
            const int x0 = pick(kWidth), y0 = pick(kHeight);
            const RECT part{x0, y0, x0 + 1 + pick(kWidth - x0), y0 + 1 + pick(kHeight - y0)};
            const RECT update = pick(2) ? whole : part;

            // After a change: the plain walk, then the painter from the same boxes.
            const std::vector<Rect4> before = Geometry();
            Canvas plain(kWidth, kHeight), fast(kWidth, kHeight);
            PaintPlain(plain, update);
            const std::vector<Rect4> plainAfter = Geometry();
            Restore(before);
            PaintFast(fast, update, pick(2) == 0);
            ASSERT_EQ(fast.FirstDifference(plain), "");
            ASSERT_EQ(GeometryDifference(Geometry(), plainAfter), "");
            ASSERT_EQ(KeptExtents(), PlainExtents()) << "after the fast paint's fit";

            // A repaint with nothing changed goes by the index alone; then the plain walk.
            ASSERT_FALSE(messages.Painter().NextPaintWalksAll(*client));
            const std::vector<Rect4> settledBefore = Geometry();
            Canvas plain2(kWidth, kHeight), fast2(kWidth, kHeight);
            PaintFast(fast2, update, pick(2) == 0);
            const std::vector<Rect4> fastAfter = Geometry();
            // The hit tests on the index the repaint left, against the walks.
            ExpectPlainHits(pick);
            if (HasFatalFailure()) return;
            Restore(settledBefore);
            PaintPlain(plain2, update);
            ASSERT_EQ(fast2.FirstDifference(plain2), "");
            ASSERT_EQ(GeometryDifference(fastAfter, Geometry()), "");
        }
    }
}

}  // namespace
}  // namespace quillo::test
