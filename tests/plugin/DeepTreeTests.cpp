// A chain of 100,000 nodes, a test per stage: building, layout, bounds, zoom, pan, the
// local arrangements, sizing and teardown all run without overflowing the stack and give
// the results a recursive layout of a chain gives.
#include "hostcore/DependentLists.h"
#include "PluginFixture.h"

#include <string>
#include <vector>

namespace quillo::test {
namespace {

constexpr int kDepth = 100000;

class DeepTreeTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        scene().SetUndoRecording(false);
        HostNode* parent = nullptr;
        for (int i = 0; i < kDepth; ++i) {
            parent = Node("n" + std::to_string(i), parent);
            chain.push_back(parent);
        }
        OpenClientWindow(400, 300);
        Build();
    }
    void TearDown() override {
        PluginTest::TearDown();
        scene().SetUndoRecording(true);
    }
    std::vector<HostNode*> chain;
};

// Built and arranged as the view does it, in the fixture: each test below takes one stage.
TEST_F(DeepTreeTest, BuildingMakesOneWindowPerNodeInChainOrder) {
    ASSERT_EQ(client->AllNodes().Count(), kDepth + 1);
    for (int i = 0; i < kDepth; ++i) ASSERT_EQ(client->AllNodes()[i + 1]->node, chain[i]) << i;
}

TEST_F(DeepTreeTest, TheLayoutIsTheRecursiveLayoutOfAChain) {
    // The recursive layout of a chain, unrolled from the leaf up: every strip starts at
    // x = 0 and a parent's sum is its one child's span.
    std::vector<float> expectedLeft(kDepth + 1);
    float span = 0.0f;
    for (int i = kDepth; i >= 0; --i) {
        const NodeWindow* w = client->AllNodes()[i];
        ASSERT_EQ(w->BoxHeight(), 15.0f);
        const float footprint = (w->Box().right - w->Box().left) + (w->Box().bottom - w->Box().top) / 2;
        const float sum = i == kDepth ? 0.0f : 0.0f + span;
        span = sum >= footprint ? sum : footprint;
        expectedLeft[i] = static_cast<float>(static_cast<int>(0 + (span - footprint) / 2));
    }
    for (int i = 0; i <= kDepth; ++i) {
        ASSERT_EQ(client->AllNodes()[i]->Box().left, expectedLeft[i]) << i;
        ASSERT_EQ(client->AllNodes()[i]->Box().top, 75.0f * i) << i;
    }
}

TEST_F(DeepTreeTest, TheExtentsReachTheDeepestBox) {
    Bounds b;
    ViewTransform(*client).DiagramExtents(b, false);
    EXPECT_EQ(b.minY, 75.0f);
    EXPECT_EQ(b.maxY, 75.0f * kDepth + 15.0f);
}

TEST_F(DeepTreeTest, ZoomExtentsStopsAtTheSmallestBoxHeight) {
    ViewTransform(*client).ZoomExtents(false);
    EXPECT_NEAR(client->AllNodes()[0]->BoxHeight(), 2.0f, 1e-4f);
}

TEST_F(DeepTreeTest, ArrangingTheSubtreeAfterAZoomAndAPanKeepsTheLevels75PixelsApart) {
    ViewTransform(*client).ZoomExtents(false);
    ViewTransform(*client).PanBy(3, 4, true);
    TreeLayout(*client).ArrangeSubtree(client->AllNodes()[0]);
    EXPECT_EQ(client->AllNodes()[kDepth]->Box().top - client->AllNodes()[0]->Box().top, 75.0f * kDepth);
}

TEST_F(DeepTreeTest, TheDeepestBoxIsPlacedBesideItsParentOneLevelDown) {
    NodeWindow* deepest = client->AllNodes()[kDepth];
    TreeLayout(*client).PlaceBesideParent(deepest);
    EXPECT_EQ(deepest->Box().top - client->AllNodes()[kDepth - 1]->Box().top, 75.0f);
    EXPECT_EQ(client->FindNodeWindow(chain.back()), deepest);
}

// Arranged to fit the window, the chain is too deep for any zoom: it stops at the smallest
// box height, the levels five box heights apart.
TEST_F(DeepTreeTest, SizingAndArrangingToFitStopAtTheSmallestBoxHeight) {
    TreeLayout(*client).SizeBoxes(nullptr);
    TreeLayout(*client).ArrangeAll(true);
    const NodeWindow* root = client->AllNodes()[0];
    EXPECT_NEAR(root->BoxHeight(), 2.0f, 1e-4f);
    EXPECT_NEAR(client->AllNodes()[kDepth]->Box().top - root->Box().top, 5 * root->BoxHeight() * kDepth, 1.0f);
}

TEST_F(DeepTreeTest, TearingDownTheViewLetsGoOfEveryNode) {
    client.reset();  // teardown of 100,001 windows
    EXPECT_EQ(hostcore::DependentCount(*chain.back()), 0);
}

}  // namespace
}  // namespace quillo::test
