// Slot bookkeeping of the per-view handle table.
#include "model/NodeHandleTable.h"

namespace quillo {

unsigned int NodeHandleTable::Add(NodeWindow* w) {
    unsigned int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (windows_.size() >= kMaxSlots) return 0;
        index = static_cast<unsigned int>(windows_.size());
        windows_.push_back(nullptr);
        generations_.push_back(1);
    }
    windows_[index] = w;
    ++live_;
    return (index << kGenerationBits) | generations_[index];
}

void NodeHandleTable::Release(unsigned int handle) {
    if (!Resolve(handle)) return;
    unsigned int index = handle >> kGenerationBits;
    windows_[index] = nullptr;
    --live_;
    // A new generation makes every copy of the old handle dead; a slot is never reused
    // with a generation it has had before, so a stale chunk cannot come to life again.
    if (generations_[index] < kGenerationMask) {
        ++generations_[index];
        freeSlots_.push_back(index);
    }
}

void NodeHandleTable::Compact() {
    windows_.shrink_to_fit();
    generations_.shrink_to_fit();
    freeSlots_.shrink_to_fit();
}

std::vector<NodeWindow*> NodeHandleTable::LiveWindows() const {
    std::vector<NodeWindow*> result;
    result.reserve(live_);
    for (NodeWindow* w : windows_)
        if (w) result.push_back(w);
    return result;
}

}  // namespace quillo
