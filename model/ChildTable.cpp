#include "model/ChildTable.h"

#include "model/NodeWindow.h"

#include <cstdlib>
#include <cstring>

namespace quillo {
namespace {

// Marks a slot whose entry was taken out; a null entry is an entry like any other.
char holeMarker;
NodeWindow* const kHole = reinterpret_cast<NodeWindow*>(&holeMarker);

void Listed(NodeWindow* c, int slot) {
    if (!c) return;
    ++c->childListings;
    c->childIndexHint = slot;
}

void Unlisted(NodeWindow* c) {
    if (c) --c->childListings;
}

}  // namespace

int ChildTable::Capacity() const {
    if (!items_ || InLentRoom()) return slots_;
    return static_cast<int>(reinterpret_cast<const std::size_t*>(Items())[-1]);
}

// A block of the table's own with room for needed entries, doubling as it grows; the
// entries move there (from lent room too). False, with the table as it was, when memory
// runs out.
bool ChildTable::Grow(int needed) {
    const int capacity = Capacity();
    if (needed <= capacity && !InLentRoom()) return true;
    if (needed > (1 << 29)) return false;
    std::size_t grown = capacity < 4 ? 4 : static_cast<std::size_t>(capacity);
    while (grown < static_cast<std::size_t>(needed)) grown *= 2;
    auto* block = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) + grown * sizeof(NodeWindow*)));
    if (!block) return false;
    block[0] = grown;
    auto** items = reinterpret_cast<NodeWindow**>(block + 1);
    if (slots_ > 0) std::memcpy(items, Items(), static_cast<std::size_t>(slots_) * sizeof(NodeWindow*));
    ReleaseBlock();
    items_ = reinterpret_cast<std::uintptr_t>(items);
    return true;
}

void ChildTable::Append(NodeWindow* c) {
    if (slots_ == Capacity() && !Grow(slots_ + 1)) return;
    Items()[slots_++] = c;
    ++live_;
    Listed(c, slots_ - 1);
}

void ChildTable::Reserve(int n) {
    if (n > Capacity()) Grow(n);
}

bool ChildTable::UseRoom(NodeWindow** room) {
    if (slots_ > 0 || !room) return false;
    ReleaseBlock();
    items_ = reinterpret_cast<std::uintptr_t>(room) | kLentBit;
    return true;
}

void ChildTable::AppendToRoom(NodeWindow* c) {
    Items()[slots_++] = c;
    ++live_;
    Listed(c, slots_ - 1);
}

int ChildTable::SlotOf(const NodeWindow* c) const {
    if (!c) return -1;
    // Listed once, the hint is the entry; listed more often (here or in another table), the
    // first entry is looked for, as a plain search finds it.
    NodeWindow* const* items = Items();
    const int hint = c->childIndexHint;
    if (c->childListings == 1 && hint >= 0 && hint < slots_ && items[hint] == c) return hint;
    for (int i = 0; i < slots_; ++i)
        if (items[i] == c) return i;
    return -1;
}

void ChildTable::Vacate(int slot) {
    NodeWindow** items = Items();
    Unlisted(items[slot]);
    --live_;
    if (slot < slots_ - 1) {
        items[slot] = kHole;
        return;
    }
    // The last slot goes, with the holes before it.
    int count = slot;
    while (count > 0 && items[count - 1] == kHole) --count;
    slots_ = count;
}

void ChildTable::RemoveAt(int i) {
    CloseHoles();
    if (i >= 0 && i < slots_) Vacate(i);
}

bool ChildTable::Remove(NodeWindow* c) {
    const int slot = SlotOf(c);
    if (slot < 0) return false;
    Vacate(slot);
    return true;
}

void ChildTable::CloseHoles() const {
    if (slots_ == live_) return;
    NodeWindow** items = Items();
    int kept = 0;
    for (int i = 0; i < slots_; ++i) {
        NodeWindow* c = items[i];
        if (c == kHole) continue;
        items[kept] = c;
        if (c) c->childIndexHint = kept;
        ++kept;
    }
    slots_ = kept;
}

void ChildTable::Clear() {
    NodeWindow** items = Items();
    for (int i = 0; i < slots_; ++i)
        if (items[i] != kHole) Unlisted(items[i]);
    slots_ = 0;
    live_ = 0;
}

void ChildTable::ReleaseBlock() {
    if (items_ && !InLentRoom()) std::free(reinterpret_cast<std::size_t*>(Items()) - 1);
    items_ = 0;
}

void ChildTable::Free() {
    ReleaseBlock();
    slots_ = 0;
    live_ = 0;
}

}  // namespace quillo
