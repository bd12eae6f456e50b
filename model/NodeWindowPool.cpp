// A free list over blocks of equal slots, sized for NodeWindow. Single-threaded like
// everything on the host's user-interface thread.
#include "model/NodeWindowPool.h"

#include "model/NodeWindow.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace quillo {
namespace {

struct FreeSlot {
    FreeSlot* next;
};

// Slots need only the window's own alignment: rounding each up to max_align_t would cost
// 8 bytes a window.
constexpr std::size_t kSlotAlign = alignof(NodeWindow) > alignof(FreeSlot*) ? alignof(NodeWindow) : alignof(FreeSlot*);
constexpr std::size_t kSlotSize = (sizeof(NodeWindow) + kSlotAlign - 1) / kSlotAlign * kSlotAlign;
constexpr std::size_t kSlotsPerBlock = 4096;

struct PoolState {
    std::vector<void*> blocks;
    FreeSlot* freeList = nullptr;
    std::size_t live = 0;
};

PoolState& State() {
    static PoolState state;
    return state;
}

bool Grow(PoolState& s) {
    void* block = std::malloc(kSlotSize * kSlotsPerBlock);
    if (!block) return false;
    try {
        s.blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return false;
    }
    char* base = static_cast<char*>(block);
    // Threaded from the end, so slots are handed out in address order.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
        auto* slot = reinterpret_cast<FreeSlot*>(base + i * kSlotSize);
        slot->next = s.freeList;
        s.freeList = slot;
    }
    return true;
}

}  // namespace

void* NodeWindowPool::Allocate(std::size_t size) noexcept {
    if (size > kSlotSize) return std::malloc(size);  // a larger derived class
    PoolState& s = State();
    if (!s.freeList && !Grow(s)) return nullptr;
    FreeSlot* slot = s.freeList;
    s.freeList = slot->next;
    ++s.live;
    return slot;
}

void NodeWindowPool::Free(void* slot, std::size_t size) noexcept {
    if (!slot) return;
    if (size > kSlotSize) {
        std::free(slot);
        return;
    }
    PoolState& s = State();
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = s.freeList;
    s.freeList = freed;
    if (--s.live > 0) return;
    // The last window is gone (the view was closed): hand the blocks back.
    for (void* block : s.blocks) std::free(block);
    s.blocks.clear();
    s.blocks.shrink_to_fit();
    s.freeList = nullptr;
}

std::size_t NodeWindowPool::LiveCount() noexcept { return State().live; }

}  // namespace quillo
