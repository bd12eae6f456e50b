// SlabPool: blocks with free slots form a list; every block is also kept in an address-
// ordered table, so a freed slot finds its block by binary search (or at once, when it
// comes from the same block as the previous one).
#include "hostutil/SlabPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace hostutil {

void* SlabPool::Allocate() {
    // Reuses a freed slot before carving a new one at bump. The bump path needs no room check: a
    // block is closed as soon as it is full, so one on the open list can supply a slot.
    Block* b = open_ ? open_ : Grow();
    if (!b) throw std::bad_alloc();
    void* slot;
    if (FreeSlot* f = b->free) {
        b->free = f->next;
        slot = f;
    } else {
        slot = b->bump;
        b->bump += slotSize_;
    }
    // spare_ must name an empty block. Left set here, it would make Free release the next block to
    // empty although no empty one is held.
    if (b == spare_) spare_ = nullptr;
    ++b->live;
    ++live_;
    if (Full(b)) Close(b);
    return slot;
}

bool SlabPool::Free(void* p) noexcept {
    if (!p) return false;
    Block* b = Owner(p);
    if (!b) return false;
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = b->free;
    b->free = slot;
    --b->live;
    --live_;
    if (b->live == 0) {
        // With another empty block already kept, b goes back to the heap. The early return keeps
        // the code below from touching b after Release.
        if (spare_ && spare_ != b) {
            Release(b);
            return true;
        }
        spare_ = b;
    }
    // A block that was full is off the open list, and this freed slot makes it usable again.
    if (!b->open) Open(b);
    return true;
}

SlabPool::Block* SlabPool::Grow() noexcept {
    if (blockCount_ == blockCapacity_) {
        const std::size_t capacity = blockCapacity_ ? blockCapacity_ * 2 : 64;
        auto* grown = static_cast<Block**>(std::realloc(blocks_, capacity * sizeof(Block*)));
        // A failed realloc leaves the old table valid, so blocks_ is replaced only after success.
        if (!grown) return nullptr;
        blocks_ = grown;
        blockCapacity_ = capacity;
    }
    void* raw = std::malloc(kBlockBytes);
    if (!raw) return nullptr;
    auto* b = static_cast<Block*>(raw);
    b->free = nullptr;
    b->bump = static_cast<char*>(raw) + kHeader;
    b->end = static_cast<char*>(raw) + kBlockBytes;
    b->live = 0;
    b->open = false;
    // Finds the insertion point from the top end, keeping the ascending order the binary search
    // relies on.
    std::size_t at = blockCount_;
    while (at > 0 && Address(blocks_[at - 1]) > Address(b)) --at;
    std::memmove(blocks_ + at + 1, blocks_ + at, (blockCount_ - at) * sizeof(Block*));
    blocks_[at] = b;
    ++blockCount_;
    Open(b);
    return b;
}

// With blocks at 0x10000 and 0x30000, a = 0x2F000 gives 1, so blocks_[0] is the candidate. Owner
// must still compare its end, 0x20000, and so rejects the address.
std::size_t SlabPool::IndexAtOrBelow(std::uintptr_t a) const noexcept {
    std::size_t lo = 0, hi = blockCount_;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (Address(blocks_[mid]) <= a)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;  // one past the block sought; 0 when there is none
}

SlabPool::Block* SlabPool::Owner(const void* p) noexcept {
    const std::uintptr_t a = Address(p);
    auto inside = [a](const Block* b) { return a >= Address(b) && a < Address(b->end); };
    if (lastOwner_ && inside(lastOwner_)) return lastOwner_;
    const std::size_t after = IndexAtOrBelow(a);
    if (after == 0 || !inside(blocks_[after - 1])) return nullptr;
    lastOwner_ = blocks_[after - 1];
    return lastOwner_;
}

void SlabPool::Open(Block* b) noexcept {
    b->open = true;
    b->prevOpen = nullptr;
    b->nextOpen = open_;
    if (open_) open_->prevOpen = b;
    open_ = b;
}

void SlabPool::Close(Block* b) noexcept {
    b->open = false;
    if (b->prevOpen)
        b->prevOpen->nextOpen = b->nextOpen;
    else
        open_ = b->nextOpen;
    if (b->nextOpen) b->nextOpen->prevOpen = b->prevOpen;
}

void SlabPool::Release(Block* b) noexcept {
    if (b->open) Close(b);
    const std::size_t after = IndexAtOrBelow(Address(b));
    if (after > 0 && blocks_[after - 1] == b) {
        std::memmove(blocks_ + after - 1, blocks_ + after, (blockCount_ - after) * sizeof(Block*));
        --blockCount_;
    }
    // Owner reads through lastOwner_ before searching, so it must not keep pointing at freed
    // memory.
    if (lastOwner_ == b) lastOwner_ = nullptr;
    std::free(b);
}

}  // namespace hostutil
