// Gap-buffer operations of ChildList.
#include "scene/ChildList.h"

#include "scene/NodeState.h"

namespace hostcore {

// Keeps a node's children in one vector with a single run of empty slots, which Insert and Remove
// bring to the place of the edit, so edits near the previous one shift few elements. Place writes
// both the table entry and the child's own slot number, and IndexOf relies on the two agreeing.
// The const methods can move the gap too, through mutable members, so even Contiguous may renumber
// slots, though the order of the children stays the same.
void ChildList::Place(size_t slot, HostNode* child) const {
    slots_[slot] = child;
    child->state()->slot = slot;
}

HostNode* ChildList::At(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return slots_[SlotOf(i)];
}

// A removed child keeps its old slot number and a child of another list has one for that list,
// hence the range check and the comparison with the table. With the gap at 2..4, slot 4 is index 4
// - 2 = 2.
int ChildList::IndexOf(const HostNode* child) const {
    if (!child) return -1;
    size_t slot = const_cast<HostNode*>(child)->state()->slot;
    if (slot >= slots_.size() || slots_[slot] != child) return -1;
    if (slot >= gapBegin_ && slot < gapEnd_) return -1;
    return static_cast<int>(slot < gapBegin_ ? slot : slot - GapSize());
}

void ChildList::MoveGapTo(size_t index) const {
    // Elements cross the gap one by one; each keeps its slot up to date.
    while (gapBegin_ > index) {
        --gapBegin_;
        --gapEnd_;
        Place(gapEnd_, slots_[gapBegin_]);
        slots_[gapBegin_] = nullptr;
    }
    while (gapBegin_ < index) {
        Place(gapBegin_, slots_[gapEnd_]);
        slots_[gapEnd_] = nullptr;
        ++gapBegin_;
        ++gapEnd_;
    }
}

void ChildList::Insert(int index, HostNode* child) {
    if (index < 0) index = 0;
    if (index > Count()) index = Count();
    size_t at = static_cast<size_t>(index);
    if (GapSize() == 0) {
        // Appending needs no gap; elsewhere open one at the end and bring it over.
        if (at == slots_.size()) {
            slots_.push_back(nullptr);
            gapBegin_ = gapEnd_ = slots_.size();
            Place(slots_.size() - 1, child);
            return;
        }
        // Growing by half keeps repeated inserts cheap: 8 slots get 8 / 2 + 1 = 5 more, and the
        // gap is 8..13 until MoveGapTo shifts it.
        size_t grow = slots_.size() / 2 + 1;
        gapBegin_ = slots_.size();
        slots_.resize(slots_.size() + grow, nullptr);
        gapEnd_ = slots_.size();
    }
    if (at == static_cast<size_t>(Count()) && gapEnd_ != slots_.size()) {
        slots_.push_back(nullptr);
        Place(slots_.size() - 1, child);
        return;
    }
    MoveGapTo(at);
    Place(gapBegin_, child);
    ++gapBegin_;
}

void ChildList::Remove(HostNode* child) {
    int index = IndexOf(child);
    if (index < 0) return;
    size_t slot = child->state()->slot;
    if (GapSize() == 0) {
        if (slot + 1 == slots_.size()) {
            slots_.pop_back();
            gapBegin_ = gapEnd_ = slots_.size();
            return;
        }
        // With no gap yet, the removed child's slot becomes one, and nothing has to move.
        gapBegin_ = slot;
        gapEnd_ = slot + 1;
        slots_[slot] = nullptr;
        return;
    }
    if (slot + 1 == gapBegin_) {
        --gapBegin_;
    } else if (slot == gapEnd_) {
        ++gapEnd_;
    } else if (slot + 1 == slots_.size() && gapEnd_ < slots_.size()) {
        slots_.pop_back();
        return;
    } else {
        MoveGapTo(static_cast<size_t>(index));
        slot = child->state()->slot;  // now just past the gap
        ++gapEnd_;
    }
    slots_[slot] = nullptr;
    if (GapSize() == slots_.size()) {
        slots_.clear();
        gapBegin_ = gapEnd_ = 0;
    }
}

const std::vector<HostNode*>& ChildList::Contiguous() const {
    if (GapSize() > 0) {
        // Once the gap is at the end, cutting it off leaves just the children. The result refers
        // to the live table, so later edits show through it.
        MoveGapTo(static_cast<size_t>(Count()));
        slots_.resize(gapBegin_);
        gapEnd_ = gapBegin_;
    }
    return slots_;
}

}  // namespace hostcore
