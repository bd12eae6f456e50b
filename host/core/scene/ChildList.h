// The children of a node in their stable order. A short list is one table; a long one
// (a parent of thousands, the root of a million-node scene) is kept in blocks of a few
// hundred, with a Fenwick tree over the blocks' sizes, so that an insertion or removal
// anywhere costs a block's worth of work and a logarithm, however the edits jump about
// (a bulk delete or its undo moves children between the front and the back of the
// root's list in turn). Every child knows its block and its place in it, so finding its
// index needs no search; the i-th child is found from the last one asked for when it is
// in the same block or the next, so walks in order cost O(1) a child.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace hostcore {

class HostNode;

class ChildList {
public:
    ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList();

    int Count() const { return static_cast<int>(count_); }
    HostNode* At(int i) const;                 // null when out of range
    int IndexOf(const HostNode* child) const;  // -1 when not a child
    void Insert(int index, HostNode* child);   // index clamped to 0..Count()
    void Append(HostNode* child) { Insert(Count(), child); }
    void Remove(HostNode* child);
    // The children as one contiguous table (made for a long list when asked for, kept
    // until the next change).
    const std::vector<HostNode*>& Contiguous() const;

    struct Block;

private:
    struct Blocks;

    void ToBlocks();
    void InsertIntoBlocks(size_t index, HostNode* child);
    void RemoveFromBlocks(HostNode* child);

    // The count first: a walk asks for it of every node, and for the first child next.
    size_t count_ = 0;
    std::unique_ptr<Blocks> blocks_;
    std::vector<HostNode*> small_;  // the list while it is short
};

}  // namespace hostcore
