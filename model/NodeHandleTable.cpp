// Slot bookkeeping of the per-view handle table.
#include "model/NodeHandleTable.h"

namespace quillo {

unsigned int NodeHandleTable::Add(NodeWindow* w) {
    size_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_ >= kMaxSlots) return 0;
        index = slots_;
        if ((index >> kPageBits) >= pages_.size()) pages_.push_back(std::unique_ptr<Page>(new Page));
        pages_[index >> kPageBits]->generations[index & kPageMask] = 1;
        ++slots_;
    }
    Page& page = *pages_[index >> kPageBits];
    page.windows[index & kPageMask] = w;
    ++live_;
    return static_cast<unsigned int>(index << kGenerationBits) | page.generations[index & kPageMask];
}

void NodeHandleTable::Release(unsigned int handle) {
    if (!Resolve(handle)) return;
    const size_t index = handle >> kGenerationBits;
    Page& page = *pages_[index >> kPageBits];
    page.windows[index & kPageMask] = nullptr;
    --live_;
    // A new generation makes every copy of the old handle dead; a slot is never reused
    // with a generation it has had before, so a stale chunk cannot come to life again.
    uint8_t& generation = page.generations[index & kPageMask];
    if (generation < kGenerationMask) {
        ++generation;
        freeSlots_.push_back(static_cast<unsigned int>(index));
    }
}

void NodeHandleTable::Compact() {
    pages_.shrink_to_fit();
    freeSlots_.shrink_to_fit();
}

std::vector<NodeWindow*> NodeHandleTable::LiveWindows() const {
    std::vector<NodeWindow*> result;
    result.reserve(live_);
    for (size_t i = 0; i < slots_; ++i)
        if (NodeWindow* w = pages_[i >> kPageBits]->windows[i & kPageMask]) result.push_back(w);
    return result;
}

}  // namespace quillo
