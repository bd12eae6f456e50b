// The bounds tree against a plain walk over every item, on random layouts of every size
// around the group boundaries: each item meeting a query is visited, once, in item order
// (or its reverse), and a query ended early has visited exactly the first items of the
// whole query. Plain arithmetic, so the native sanitized build runs it too.
#include "render/BoundsTree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillo {
namespace {

Bounds RandomBox(std::mt19937& rng, float span) {
    std::uniform_real_distribution<float> at(-span, span), size(0.0f, span / 20);
    if (rng() % 17 == 0) return Bounds();  // an item no query finds
    Bounds b;
    b.minX = at(rng);
    b.minY = at(rng);
    b.maxX = b.minX + size(rng);
    b.maxY = b.minY + size(rng);
    return b;
}

std::vector<int> Visits(const BoundsTree& tree, const Bounds& q, bool reverse, size_t stopAfter) {
    std::vector<int> visited;
    tree.Query(q, reverse, [&](int i) {
        visited.push_back(i);
        return visited.size() < stopAfter;
    });
    return visited;
}

TEST(BoundsTree, QueriesFindWhatAPlainWalkFindsInOrder) {
    std::mt19937 rng(41);
    for (int count : {0, 1, 15, 16, 17, 255, 256, 257, 4097, 70000}) {
        SCOPED_TRACE("items " + std::to_string(count));
        std::vector<Bounds> items;
        for (int i = 0; i < count; ++i) items.push_back(RandomBox(rng, 1000));
        BoundsTree tree;
        tree.Build(items);
        for (int round = 0; round < 40; ++round) {
            const Bounds q = RandomBox(rng, 1200);
            const bool reverse = round % 2 == 1;
            const std::vector<int> visited = Visits(tree, q, reverse, SIZE_MAX);
            for (size_t k = 1; k < visited.size(); ++k)
                ASSERT_TRUE(reverse ? visited[k - 1] > visited[k] : visited[k - 1] < visited[k]);
            std::vector<char> seen(items.size(), 0);
            for (int i : visited) seen[i] = 1;
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(seen[i] || items[i].Empty() || !items[i].Meets(q)) << "item " << i << " missed";
            if (visited.size() > 2) {
                const size_t stop = visited.size() / 2;
                EXPECT_EQ(Visits(tree, q, reverse, stop), std::vector<int>(visited.begin(), visited.begin() + stop));
            }
        }
        tree.Clear();
        EXPECT_TRUE(Visits(tree, Bounds{-1e9f, -1e9f, 1e9f, 1e9f}, false, SIZE_MAX).empty());
    }
}

}  // namespace
}  // namespace quillo
