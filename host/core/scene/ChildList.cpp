// ChildList: one table while short, blocks with a Fenwick tree over their sizes once long.
#include "scene/ChildList.h"

#include "scene/NodeState.h"

#include <algorithm>

namespace hostcore {

namespace {

// A list longer than this goes into blocks (and stays in them).
constexpr size_t kSmallMost = 128;
// A block longer than this is split in two; an empty one goes.
constexpr size_t kBlockMost = 512;

// Drops const because state() is a non-const accessor; it lets const queries such as IndexOf read
// a child's slot and block.
HostNode::State* StateOf(const HostNode* node) { return const_cast<HostNode*>(node)->state(); }

}  // namespace

// Held through unique_ptr, so a block keeps its address when the list of blocks grows or shifts.
// The children's states point straight at it.
struct ChildList::Block {
    std::vector<HostNode*> items;
    size_t position = 0;  // in the list's blocks
};

struct ChildList::Blocks {
    std::vector<std::unique_ptr<Block>> list;
    // tree[k] sums the k & -k blocks that end at 0-based block k - 1: tree[6] covers blocks 4 and
    // 5, tree[4] covers blocks 0 to 3. Entry 0 stays unused.
    std::vector<size_t> tree;  // Fenwick tree over the blocks' sizes, 1-based
    // The block the last At found, and the index of its first child.
    mutable size_t cursorBlock = 0;
    mutable size_t cursorStart = 0;
    mutable bool cursorValid = false;
    mutable std::vector<HostNode*> flat;
    mutable bool flatValid = false;

    // Any edit can move the cursor's start or the flat copy's contents, so both caches go
    // together.
    void Changed() {
        cursorValid = false;
        flatValid = false;
    }

    // Needed whenever a block joins or leaves the list, since that shifts the positions of the
    // later blocks and the ranges of the tree's entries.
    void Rebuild() {
        tree.assign(list.size() + 1, 0);
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->position = i;
            // k & (~k + 1) is the lowest set bit of k. Block 4 starts at k = 5, then adds to 6,
            // then 8, and so on up to the tree's end.
            for (size_t k = i + 1; k < tree.size(); k += k & (~k + 1)) tree[k] += list[i]->items.size();
        }
        Changed();
    }

    // For a change in one block's size only; the number of blocks must be the same as at the last
    // Rebuild. A delta of -1 becomes the largest size_t, and the unsigned sum wraps round to one
    // less.
    void Add(size_t block, long delta) {
        for (size_t k = block + 1; k < tree.size(); k += k & (~k + 1)) tree[k] += static_cast<size_t>(delta);
        Changed();
    }

    // Children in the blocks before this one.
    size_t Before(size_t block) const {
        size_t sum = 0;
        // For block 6 this adds tree[6] (blocks 4 and 5) and then tree[4] (blocks 0 to 3).
        for (size_t k = block; k > 0; k -= k & (~k + 1)) sum += tree[k];
        return sum;
    }

    // The block holding child index i (i < count), and the index of its first child.
    size_t Find(size_t i, size_t* start) const {
        // Walks down the tree by halving steps, skipping a range when it ends at or before i. With
        // sizes 256, 256, 100 and i = 300, step 2 is refused (512 > 300) and step 1 taken (256),
        // giving block 1 and start 256.
        size_t block = 0, sum = 0;
        size_t step = 1;
        while (step * 2 < tree.size()) step *= 2;
        for (; step > 0; step /= 2) {
            const size_t next = block + step;
            if (next < tree.size() && sum + tree[next] <= i) {
                block = next;
                sum += tree[next];
            }
        }
        *start = sum;
        return block;  // the tree's 1-based prefix stops one short of the 0-based block
    }

    // Renumbers the children from the given place on. After an insertion or erasure the ones
    // before it keep their slots; a new block is placed from 0.
    void Place(Block& b, size_t from) {
        for (size_t i = from; i < b.items.size(); ++i) {
            HostNode::State* s = StateOf(b.items[i]);
            s->slot = i;
            s->block = &b;
        }
    }
};

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

// In block mode the cursor's block and its two neighbours are tried before the tree, and the
// cursor moves to wherever the child was found.
HostNode* ChildList::At(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= count_) return nullptr;
    const size_t index = static_cast<size_t>(i);
    if (!blocks_) return small_[index];
    Blocks& b = *blocks_;
    if (b.cursorValid) {
        const Block* cursor = b.list[b.cursorBlock].get();
        if (index >= b.cursorStart && index < b.cursorStart + cursor->items.size())
            return cursor->items[index - b.cursorStart];
        // The next block, or the one before, as walks in either direction ask.
        const size_t end = b.cursorStart + cursor->items.size();
        // If the cursor's block covers 256 to 511, index 512 is the first child of the next block,
        // found without the tree.
        if (index >= end && b.cursorBlock + 1 < b.list.size() && index < end + b.list[b.cursorBlock + 1]->items.size()) {
            ++b.cursorBlock;
            b.cursorStart = end;
            return b.list[b.cursorBlock]->items[index - end];
        }
        if (index < b.cursorStart && b.cursorBlock > 0 &&
            index >= b.cursorStart - b.list[b.cursorBlock - 1]->items.size()) {
            --b.cursorBlock;
            b.cursorStart -= b.list[b.cursorBlock]->items.size();
            return b.list[b.cursorBlock]->items[index - b.cursorStart];
        }
    }
    // No cursor, or a jump beyond the neighbours: the tree finds the block and the cursor is set
    // there for the next call.
    size_t start = 0;
    b.cursorBlock = b.Find(index, &start);
    b.cursorStart = start;
    b.cursorValid = true;
    return b.list[b.cursorBlock]->items[index - start];
}

// A state's slot and block may be left from an earlier place or belong to another parent's list,
// so they count only when that place in this list really holds the child.
int ChildList::IndexOf(const HostNode* child) const {
    if (!child) return -1;
    const HostNode::State* s = StateOf(child);
    if (!blocks_) {
        if (s->block || s->slot >= small_.size() || small_[s->slot] != child) return -1;
        return static_cast<int>(s->slot);
    }
    const Block* block = s->block;
    if (!block || block->position >= blocks_->list.size() || blocks_->list[block->position].get() != block) return -1;
    if (s->slot >= block->items.size() || block->items[s->slot] != child) return -1;
    // The children in earlier blocks plus the place in its own: slot 10 in the second block, after
    // one of 256, is index 266.
    return static_cast<int>(blocks_->Before(block->position) + s->slot);
}

void ChildList::Insert(int index, HostNode* child) {
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), count_);
    // The 129th child triggers the change, before it is inserted, so the table never holds more
    // than 128.
    if (!blocks_ && count_ + 1 > kSmallMost) ToBlocks();
    if (blocks_) {
        InsertIntoBlocks(at, child);
        return;
    }
    small_.insert(small_.begin() + static_cast<std::ptrdiff_t>(at), child);
    ++count_;
    for (size_t i = at; i < small_.size(); ++i) {
        StateOf(small_[i])->slot = i;
        StateOf(small_[i])->block = nullptr;
    }
}

// Does nothing for a node that is not a child here. The check also proves the slot used below to
// be right.
void ChildList::Remove(HostNode* child) {
    if (IndexOf(child) < 0) return;
    if (blocks_) {
        RemoveFromBlocks(child);
        return;
    }
    const size_t at = StateOf(child)->slot;
    small_.erase(small_.begin() + static_cast<std::ptrdiff_t>(at));
    --count_;
    for (size_t i = at; i < small_.size(); ++i) StateOf(small_[i])->slot = i;
    if (small_.empty()) small_.shrink_to_fit();
}

// Cuts the table into blocks of at most 256, half of what a block may hold, so that they have room
// to grow. The count stays as it is.
void ChildList::ToBlocks() {
    blocks_ = std::make_unique<Blocks>();
    for (size_t from = 0; from < small_.size(); from += kBlockMost / 2) {
        auto block = std::make_unique<Block>();
        block->items.assign(small_.begin() + static_cast<std::ptrdiff_t>(from),
                            small_.begin() + static_cast<std::ptrdiff_t>(std::min(small_.size(), from + kBlockMost / 2)));
        blocks_->Place(*block, 0);
        blocks_->list.push_back(std::move(block));
    }
    small_.clear();
    small_.shrink_to_fit();
    blocks_->Rebuild();
}

void ChildList::InsertIntoBlocks(size_t at, HostNode* child) {
    Blocks& b = *blocks_;
    // Removing the last child drops the last block but leaves the list in block mode, so a first
    // block may have to be made anew.
    if (b.list.empty()) {
        b.list.push_back(std::make_unique<Block>());
        b.Rebuild();
    }
    size_t start = 0;
    // Find needs an index below the count, so an append goes straight to the last block, whose
    // start is the count less its size.
    size_t block = at == count_ ? b.list.size() - 1 : b.Find(at, &start);
    if (at == count_) start = count_ - b.list[block]->items.size();
    Block& target = *b.list[block];
    const size_t offset = at - start;
    target.items.insert(target.items.begin() + static_cast<std::ptrdiff_t>(offset), child);
    b.Place(target, offset);
    ++count_;
    if (target.items.size() <= kBlockMost) {
        b.Add(block, 1);
        return;
    }
    // Split in two halves; the second becomes a block of its own after it.
    auto second = std::make_unique<Block>();
    // A block splits on reaching 513 children: 256 stay and 257 move to the new block.
    const size_t half = target.items.size() / 2;
    second->items.assign(target.items.begin() + static_cast<std::ptrdiff_t>(half), target.items.end());
    target.items.resize(half);
    b.Place(*second, 0);
    b.list.insert(b.list.begin() + static_cast<std::ptrdiff_t>(block + 1), std::move(second));
    // Recounts every block, the grown one included, so this path needs no Add.
    b.Rebuild();
}

void ChildList::RemoveFromBlocks(HostNode* child) {
    Blocks& b = *blocks_;
    HostNode::State* s = StateOf(child);
    Block& block = *s->block;
    const size_t offset = s->slot;
    block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(offset));
    b.Place(block, offset);
    // With no block the removed node no longer passes IndexOf's check in block mode.
    s->block = nullptr;
    s->slot = 0;
    --count_;
    if (!block.items.empty()) {
        b.Add(block.position, -1);
        return;
    }
    // This destroys the block. Its items are gone and the removed child's pointer to it was
    // cleared above, so no child still points at it.
    b.list.erase(b.list.begin() + static_cast<std::ptrdiff_t>(block.position));
    b.Rebuild();
}

// The reference is to the list's own storage and is only good until the next insertion or removal.
const std::vector<HostNode*>& ChildList::Contiguous() const {
    if (!blocks_) return small_;
    Blocks& b = *blocks_;
    if (!b.flatValid) {
        b.flat.clear();
        b.flat.reserve(count_);
        for (const auto& block : b.list) b.flat.insert(b.flat.end(), block->items.begin(), block->items.end());
        b.flatValid = true;
    }
    return b.flat;
}

}  // namespace hostcore
