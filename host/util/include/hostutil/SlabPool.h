// Storage for the host's many small objects of one size (the core's reference lists,
// dependent lists and app-data stores, small tables): fixed-size slots carved from 64 KiB
// blocks and recycled through the blocks' free lists, so that making a reference, stamping
// a chunk or starting a table needs no heap call of its own. A block goes back to the heap
// as soon as its last slot is freed (one empty block is kept for the next objects), so
// closing a large scene returns its memory even while a few objects live on. Not locked:
// callers on more than one thread serialise their calls. A pool is constant-initialised and
// has no destructor, so objects freed while a library unloads still find it.
#pragma once

#include "HostExport.h"

#include <cstddef>
#include <cstdint>

namespace hostutil {

class UTIL_API SlabPool {
public:
    // Slots of slotSize bytes at multiples of align (a power of two up to the heap's own).
    constexpr SlabPool(std::size_t slotSize, std::size_t align)
        : slotSize_(RoundUp(slotSize < kMinSlot ? kMinSlot : slotSize, align < kMinAlign ? kMinAlign : align)) {}
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    // A slot of the pool's size; throws std::bad_alloc when memory runs out.
    void* Allocate();
    // Frees p if it came from this pool's Allocate; false (and nothing done) for null or
    // for a pointer from anywhere else.
    bool Free(void* p) noexcept;

    // Whether p is a slot of this pool (live or freed).
    bool Owns(const void* p) noexcept { return p && Owner(p); }

    std::size_t LiveCount() const { return live_; }
    std::size_t BlockCount() const { return blockCount_; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    // Header at the start of each block; the slots follow it.
    struct Block {
        Block* nextOpen;  // blocks with a free slot, most recently opened first
        Block* prevOpen;
        FreeSlot* free;   // freed slots of this block
        char* bump;       // slots never handed out start here
        char* end;
        std::size_t live;
        bool open;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kMinAlign = alignof(FreeSlot);
    static constexpr std::size_t kMinSlot = sizeof(FreeSlot);
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t RoundUp(std::size_t n, std::size_t align) { return (n + align - 1) / align * align; }
    static constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

    static std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
    Block* Grow() noexcept;
    std::size_t IndexAtOrBelow(std::uintptr_t a) const noexcept;
    Block* Owner(const void* p) noexcept;
    void Open(Block* b) noexcept;
    void Close(Block* b) noexcept;
    void Release(Block* b) noexcept;
    bool Full(const Block* b) const { return !b->free && static_cast<std::size_t>(b->end - b->bump) < slotSize_; }

    std::size_t slotSize_;
    Block* open_ = nullptr;
    Block* spare_ = nullptr;   // the one empty block kept
    Block* lastOwner_ = nullptr;  // frees tend to come in runs from one block
    Block** blocks_ = nullptr;    // every block, by address
    std::size_t blockCount_ = 0;
    std::size_t blockCapacity_ = 0;
    std::size_t live_ = 0;
};

}  // namespace hostutil
