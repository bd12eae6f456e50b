// The per-view table behind the NodeAppData chunk's second word: a handle names a slot
// (index and generation) that resolves to a live node window of this view, or to nothing
// once that window is freed. Pointers never leave the process through a chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillo {

class NodeWindow;

class NodeHandleTable {
public:
    // A new handle for w; never 0. 0 when the table is full (about 16 million live windows).
    unsigned int Add(NodeWindow* w);
    // The live window of a handle, or null for 0, a foreign value or a freed window.
    NodeWindow* Resolve(unsigned int handle) const {
        const size_t index = handle >> kGenerationBits;
        if (index >= slots_) return nullptr;
        const Page& page = *pages_[index >> kPageBits];
        const size_t at = index & kPageMask;
        NodeWindow* w = page.windows[at];
        return w && page.generations[at] == (handle & kGenerationMask) ? w : nullptr;
    }
    // Frees the handle's slot; later Resolve calls with it yield null.
    void Release(unsigned int handle);
    // The slot a handle names: distinct for the live windows of one table.
    static size_t SlotOf(unsigned int handle) { return handle >> kGenerationBits; }
    // The windows whose handles are still live, in slot order.
    std::vector<NodeWindow*> LiveWindows() const;
    size_t LiveCount() const { return live_; }
    // Gives back the slack of growth, once a large diagram has been built.
    void Compact();

private:
    static constexpr unsigned int kGenerationBits = 8;
    static constexpr unsigned int kGenerationMask = (1u << kGenerationBits) - 1;
    static constexpr size_t kMaxSlots = size_t(1) << (32 - kGenerationBits);
    // Slots live in fixed pages, so the table grows without copying what it holds.
    static constexpr unsigned int kPageBits = 12;
    static constexpr size_t kPageSlots = size_t(1) << kPageBits;
    static constexpr size_t kPageMask = kPageSlots - 1;

    struct Page {
        NodeWindow* windows[kPageSlots];
        uint8_t generations[kPageSlots];  // 1 … 255 in use; a slot whose generation ran out is retired
    };

    std::vector<std::unique_ptr<Page>> pages_;
    size_t slots_ = 0;  // slots ever handed out; those of pages_ beyond it are untouched
    std::vector<unsigned int> freeSlots_;
    size_t live_ = 0;
};

}  // namespace quillo
