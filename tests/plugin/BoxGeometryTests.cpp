// The boxes' one door: the setters and box edits move the client's revisions and pay the
// positions owed before any box moves; the painting's index over the boxes is current only
// when it was built whole, at the host's current time.
#include "PluginFixture.h"
#include "SelectionFixture.h"

#include "base/Activity.h"
#include "interaction/BoxMove.h"
#include "render/DiagramIndex.h"

#include <functional>
#include <stdexcept>

namespace quillo::test {
namespace {

// Owes box positions until paid; paying moves one box, as an owed layout would.
class OwedPositions : public PendingBoxes {
public:
    explicit OwedPositions(NodeWindow* moves) : moves_(moves) {}
    ~OwedPositions() { UnregisterPendingBoxes(this); }
    void Owe() { RegisterPendingBoxes(this); }
    void ApplyPending() override {
        UnregisterPendingBoxes(this);
        ++paid;
        BoxOwnerScope owner;
        moves_->SetBox(Box{100.0f, 200.0f, 300.0f, 315.0f});
    }
    int paid = 0;

private:
    NodeWindow* moves_;
};

// The core's interface with a current time of the test's choosing, and one read of the
// time that throws.
class TimedHost : public RecordingHost {
public:
    TimeValue GetCurrentTime() override {
        if (throwAt >= 0 && reads++ == throwAt) throw std::runtime_error("no time");
        return time;
    }
    TimeValue time = 0;
    int throwAt = -1;
    int reads = 0;
};

class BoxGeometryTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        a = Node("A");
        b = Node("B", a);
        c = Node("C");
        OpenClientWindow();
        Build();
    }

    HostNode* a = nullptr;
    HostNode* b = nullptr;
    HostNode* c = nullptr;
};

TEST_F(BoxGeometryTest, SettersAndEditsMoveTheRevisionsOnceAndZoomAndPanOnlyTheGeometrys) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int geometrySteps;  // how far the geometry revision moves
        bool layoutMoves;   // whether the layout revision follows it
    };
    const Box somewhere{5.0f, 45.0f, 7.0f, 22.0f};
    const Case cases[] = {
        {"one setter", [&] { Window(a)->SetBox(somewhere); }, 1, true},
        {"an edit writing nothing", [&] { BoxEdit edit(*client); }, 0, true},
        {"an edit writing three boxes",
         [&] {
             BoxEdit edit(*client);
             for (HostNode* n : {a, b, c}) Window(n)->SetPosition(1, 2, -1, -1);
         },
         1, true},
        {"nested edits", [&] {
             BoxEdit outer(*client);
             Window(a)->SetBoxHeight(20.0f);
             BoxEdit inner(*client);
             Window(b)->TakeParentBox();
         },
         1, true},
        {"a drag step", [&] {
             BoxEdit edit(*client);
             MoveBoxBy(*Window(a), 3, 4, true);
             MoveBoxBy(*Window(c), 3, 4, true);
         },
         1, true},
        {"a zoom", [&] { ViewTransform(*client).ZoomAbout(1.5f, 10, 10); }, 1, false},
        {"a pan", [&] { ViewTransform(*client).PanBy(7, -3, false); }, 1, false},
        {"zoom extents (a pan and a zoom)", [&] { ViewTransform(*client).ZoomExtents(false); }, 2, false},
        {"a box edit inside a view map",
         [&] {
             BoxEdit map(*client, BoxChange::ViewMap);
             ViewTransform(*client).PanBy(1, 1, false);
             BoxEdit edit(*client);
             Window(a)->SetDefaultBox();
         },
         1, true},
        {"arranging", [&] { TreeLayout(*client).ArrangeAll(false, false); }, 1, true},
    };
    for (const Case& k : cases) {
        const unsigned long long geometry = client->GeometryRevision(), layout = client->LayoutRevision();
        k.change();
        EXPECT_EQ(client->GeometryRevision() - geometry, static_cast<unsigned long long>(k.geometrySteps)) << k.what;
        const bool moved = client->GeometryRevision() != geometry;
        EXPECT_EQ(client->LayoutRevision() != layout, moved && k.layoutMoves) << k.what;
        if (moved && k.layoutMoves) {
            EXPECT_EQ(client->LayoutRevision(), client->GeometryRevision()) << k.what;
        }
    }
}

TEST_F(BoxGeometryTest, OwedPositionsArePaidBeforeABoxIsReadToBeMovedAndBeforeOutsideReads) {
    NodeWindow* wa = Window(a);
    OwedPositions owed(wa);

    // A setter that moves the box from where it stands reads it once the debt is paid.
    owed.Owe();
    wa->SetPosition(10, 20, -1, -1);
    EXPECT_EQ(owed.paid, 1);
    EXPECT_EQ(wa->Box(), (Box{10.0f, 110.0f, 20.0f, 35.0f}));

    // An edit pays when it opens; its writes then cost nothing more.
    owed.Owe();
    {
        BoxEdit edit(*client);
        EXPECT_EQ(owed.paid, 2);
        EXPECT_EQ(wa->BoxHeight(), 15.0f);
        Window(b)->SetDefaultBox();
    }
    EXPECT_EQ(owed.paid, 2);

    // Whoever owes moves boxes itself without paying.
    owed.Owe();
    {
        BoxOwnerScope owner;
        Window(c)->SetDefaultBox();
        TreeLayout(*client).LayoutSubtree(Window(c), 0, 0);
    }
    EXPECT_EQ(owed.paid, 2);

    // A read from outside the client's procedures settles the boxes first.
    client->SettleBoxes();
    EXPECT_EQ(owed.paid, 3);
    EXPECT_EQ(wa->Box(), (Box{100.0f, 200.0f, 300.0f, 315.0f}));
}

class TimedIndexTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        client = std::make_unique<QuilloClient>(nullptr, &host);
        client->SetHandlers(&messages, &sync);
        HostNode* a = Node("A");
        Node("B", a);
        Node("C", a, NodeKind::Camera);
        Node("D");
        OpenClientWindow();
        Build();
    }

    TimedHost host;
};

TEST_F(TimedIndexTest, AnIndexIsBuiltAgainOnceTheHostsTimeHasMoved) {
    DiagramPainter& painter = messages.Painter();
    const DiagramIndex& index = painter.Index(*client);
    ASSERT_TRUE(index.IsCurrentFor(*client));
    // The categories it holds were read at the time it was built.
    host.time = 4800;
    EXPECT_FALSE(index.IsCurrentFor(*client));
    HitTest(*client, painter, nullptr).HitBox(5, 5, false);
    EXPECT_TRUE(index.IsCurrentFor(*client)) << "the hit test built it again";
    host.time = 0;
    EXPECT_FALSE(index.IsCurrentFor(*client));
}

TEST_F(TimedIndexTest, AnIndexBuildThatThrowsHalfWayIsNotCurrent) {
    DiagramIndex index;
    index.Build(*client);
    ASSERT_TRUE(index.IsCurrentFor(*client));
    const int count = index.Count();
    // At a time the kept categories were not read at, the walk's category reads ask for
    // the time box by box: the third one throws.
    host.time = 2400;
    host.reads = 0;
    host.throwAt = 3;
    EXPECT_THROW(index.Build(*client), std::runtime_error);
    host.throwAt = -1;
    EXPECT_FALSE(index.IsCurrentFor(*client)) << "a paint would trust tables it never finished";
    index.Build(*client);
    EXPECT_TRUE(index.IsCurrentFor(*client));
    EXPECT_EQ(index.Count(), count);
}

}  // namespace
}  // namespace quillo::test
