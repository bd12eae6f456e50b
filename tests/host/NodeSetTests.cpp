// The live-node table held to a standard set through random inserts, erases and lookups,
// with pointers as dense as a slab pool hands them out and erased entries reused.
#include "scene/NodeSet.h"

#include <gtest/gtest.h>
#include <random>
#include <unordered_set>

TEST(NodeSet, AgreesWithAStandardSetThroughRandomChanges) {
    std::mt19937 rng(99);
    static char arena[48 * 5000];
    hostcore::NodeSet set;
    std::unordered_set<const void*> reference;
    for (int step = 0; step < 200000; ++step) {
        const void* p = arena + 48 * (rng() % 5000);
        switch (rng() % 5) {
        case 0:
        case 1:
            set.Insert(p);
            reference.insert(p);
            break;
        case 2:
            set.Erase(p);
            reference.erase(p);
            break;
        case 3:
            if (rng() % 500 == 0) {
                set.Clear();
                reference.clear();
            }
            break;
        default: ASSERT_EQ(set.Contains(p), reference.count(p) != 0) << step; break;
        }
        ASSERT_EQ(set.Size(), reference.size()) << step;
    }
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(set.Contains(arena + 48 * i), reference.count(arena + 48 * i) != 0);
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_FALSE(set.Contains(arena + 1));
}
