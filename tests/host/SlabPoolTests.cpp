// The host's slab pool: distinct, aligned slots; freed slots are reused; blocks go back to
// the heap once empty, all but one kept for the next objects, whatever order slots are
// freed in.
#include "hostutil/SlabPool.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using hostutil::SlabPool;

TEST(SlabPool, HandsOutDistinctAlignedSlotsAndReusesFreedOnes) {
    static SlabPool pool(40, 8);
    std::vector<void*> slots;
    for (int i = 0; i < 5000; ++i) {
        void* p = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        std::memset(p, 0xAB, 40);  // the whole slot is the caller's
        slots.push_back(p);
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    EXPECT_EQ(pool.LiveCount(), 5000u);
    EXPECT_GT(pool.BlockCount(), 1u);
    void* freed = slots[1234];
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(), freed);
    EXPECT_FALSE(pool.Free(nullptr));
    int foreign = 0;
    EXPECT_FALSE(pool.Free(&foreign));  // not the pool's: left alone
    EXPECT_EQ(pool.LiveCount(), 5000u);
    for (void* p : slots) pool.Free(p);
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(SlabPool, GivesBackEveryEmptyBlockButOneWhileOthersLiveOn) {
    static SlabPool pool(56, 8);
    std::vector<void*> slots;
    for (int i = 0; i < 20000; ++i) slots.push_back(pool.Allocate());
    const size_t blocks = pool.BlockCount();
    ASSERT_GT(blocks, 10u);
    // One survivor, as a scene's root keeps its chunk after the rest of the scene is gone.
    void* survivor = slots[777];
    std::mt19937 random(7);
    std::shuffle(slots.begin(), slots.end(), random);
    for (void* p : slots)
        if (p != survivor) pool.Free(p);
    EXPECT_EQ(pool.LiveCount(), 1u);
    EXPECT_LE(pool.BlockCount(), 2u);
    // The pool fills again from the kept blocks before it grows.
    std::vector<void*> again;
    for (int i = 0; i < 500; ++i) again.push_back(pool.Allocate());
    EXPECT_LE(pool.BlockCount(), 2u);
    for (void* p : again) pool.Free(p);
    pool.Free(survivor);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

// Allocating and freeing at a block boundary does not make and drop a block each time.
TEST(SlabPool, KeepsASpareBlockAtTheBoundary) {
    static SlabPool pool(64, 16);
    std::vector<void*> slots;
    while (pool.BlockCount() < 2) slots.push_back(pool.Allocate());
    void* first = slots.back();  // the first slot of the second block
    pool.Free(first);
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.Allocate(), first);
    for (void* p : slots) pool.Free(p);
    EXPECT_EQ(pool.BlockCount(), 1u);
}

}  // namespace
