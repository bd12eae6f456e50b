// The children of a node in their stable order, as a gap buffer: removals and insertions
// next to the previous one cost O(1), so a wide parent losing its children in bulk (from
// the front or from the back) is linear overall; the i-th child and the count are O(1).
// Every child knows its slot, so finding its index needs no search.
#pragma once

#include <cstddef>
#include <vector>

namespace hostcore {

class HostNode;

class ChildList {
public:
    int Count() const { return static_cast<int>(slots_.size() - GapSize()); }
    HostNode* At(int i) const;                 // null when out of range
    int IndexOf(const HostNode* child) const;  // -1 when not a child
    void Insert(int index, HostNode* child);   // index clamped to 0..Count()
    void Append(HostNode* child) { Insert(Count(), child); }
    void Remove(HostNode* child);
    // The children as one contiguous table (closes the gap).
    const std::vector<HostNode*>& Contiguous() const;

private:
    size_t GapSize() const { return gapEnd_ - gapBegin_; }
    size_t SlotOf(int index) const {
        return static_cast<size_t>(index) < gapBegin_ ? static_cast<size_t>(index) : index + GapSize();
    }
    void MoveGapTo(size_t index) const;
    void Place(size_t slot, HostNode* child) const;

    mutable std::vector<HostNode*> slots_;
    mutable size_t gapBegin_ = 0;
    mutable size_t gapEnd_ = 0;
};

}  // namespace hostcore
