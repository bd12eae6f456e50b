// A chain of 100,000 nodes: building, sizing, layout, bounds, zoom, pan, the local
// arrangements and teardown all run without overflowing the stack and give the results a
// recursive layout of a chain gives.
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
    }
    void TearDown() override {
        PluginTest::TearDown();
        scene().SetUndoRecording(true);
    }
    std::vector<HostNode*> chain;
};

TEST_F(DeepTreeTest, ChainOf100000) {
    OpenClientWindow(400, 300);
    Build();
    ASSERT_EQ(client->AllNodes().Count(), kDepth + 1);
    for (int i = 0; i < kDepth; ++i) ASSERT_EQ(client->AllNodes()[i + 1]->node, chain[i]) << i;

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
    NodeWindow* deepest = client->AllNodes()[kDepth];
    Bounds b;
    ViewTransform(*client).DiagramExtents(b, false);
    EXPECT_EQ(b.minY, 75.0f);
    EXPECT_EQ(b.maxY, 75.0f * kDepth + 15.0f);

    ViewTransform(*client).ZoomExtents(false);
    EXPECT_NEAR(client->AllNodes()[0]->BoxHeight(), 2.0f, 1e-4f);  // clamped at the small end
    ViewTransform(*client).PanBy(3, 4, true);
    TreeLayout(*client).ArrangeSubtree(client->AllNodes()[0]);
    EXPECT_EQ(deepest->Box().top - client->AllNodes()[0]->Box().top, 75.0f * kDepth);
    TreeLayout(*client).PlaceBesideParent(deepest);
    TreeLayout(*client).SizeBoxes(nullptr);
    TreeLayout(*client).ArrangeAll(true);
    EXPECT_EQ(client->FindNodeWindow(chain.back()), deepest);

    client.reset();  // teardown of 100,001 windows
    EXPECT_EQ(hostcore::DependentCount(*chain.back()), 0);
}

}  // namespace
}  // namespace quillo::test
