// Storage for the core's small bookkeeping objects (reference lists, dependent lists,
// app-data stores): fixed-size slots carved from 64 KiB blocks and recycled through a free
// list, so that making a reference or stamping a chunk needs no heap call of its own.
// Single-threaded like the rest of the core. A pool is constant-initialised and has no
// destructor, so objects freed while the library unloads still find it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace hostcore {

class SlabPool {
public:
    // Slots of slotSize bytes at multiples of align (a power of two up to the heap's own).
    constexpr SlabPool(std::size_t slotSize, std::size_t align)
        : slotSize_(RoundUp(slotSize < kMinSlot ? kMinSlot : slotSize, align < kMinAlign ? kMinAlign : align)) {}
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    // A slot of the pool's size; throws std::bad_alloc when memory runs out.
    void* Allocate() {
        if (FreeSlot* slot = free_) {
            free_ = slot->next;
            ++live_;
            return slot;
        }
        if (static_cast<std::size_t>(end_ - bump_) < slotSize_ && !Grow()) throw std::bad_alloc();
        void* slot = bump_;
        bump_ += slotSize_;
        ++live_;
        return slot;
    }

    void Free(void* p) noexcept {
        if (!p) return;
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = free_;
        free_ = slot;
        if (--live_ == 0) ReleaseSpareBlocks();
    }

    std::size_t LiveCount() const { return live_; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kMinAlign = alignof(FreeSlot);
    static constexpr std::size_t kMinSlot = sizeof(FreeSlot);
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t RoundUp(std::size_t n, std::size_t align) { return (n + align - 1) / align * align; }
    // The block header takes one alignment unit; the slots follow it.
    static constexpr std::size_t kHeader = kAlign;
    static_assert(sizeof(Block) <= kHeader, "block header fits one alignment unit");

    bool Grow() noexcept {
        void* raw = std::malloc(kBlockBytes);
        if (!raw) return false;
        auto* block = static_cast<Block*>(raw);
        block->next = blocks_;
        blocks_ = block;
        bump_ = static_cast<char*>(raw) + kHeader;
        end_ = static_cast<char*>(raw) + kBlockBytes;
        return true;
    }

    // Every slot is free again (a large scene was closed): the newest block stays for the
    // next objects, the others go back to the heap.
    void ReleaseSpareBlocks() noexcept {
        if (!blocks_) return;
        Block* keep = blocks_;
        for (Block* b = keep->next; b;) {
            Block* next = b->next;
            std::free(b);
            b = next;
        }
        keep->next = nullptr;
        free_ = nullptr;
        bump_ = reinterpret_cast<char*>(keep) + kHeader;
        end_ = reinterpret_cast<char*>(keep) + kBlockBytes;
    }

    std::size_t slotSize_;
    Block* blocks_ = nullptr;
    FreeSlot* free_ = nullptr;
    char* bump_ = nullptr;
    char* end_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace hostcore
