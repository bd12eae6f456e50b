#include "model/ChildTable.h"

#include "model/NodeWindow.h"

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

void ChildTable::Append(NodeWindow* c) {
    if (slots_.Append(c) < 0) return;
    ++live_;
    Listed(c, slots_.Count() - 1);
}

void ChildTable::Reserve(int n) {
    const int count = slots_.Count();
    if (n <= count || slots_.Append(n - count, nullptr) < 0) return;
    slots_.SetCount(count);
}

int ChildTable::SlotOf(const NodeWindow* c) const {
    if (!c) return -1;
    // Listed once, the hint is the entry; listed more often (here or in another table), the
    // first entry is looked for, as a plain search finds it.
    const int hint = c->childIndexHint;
    if (c->childListings == 1 && hint >= 0 && hint < slots_.Count() && slots_[hint] == c) return hint;
    for (int i = 0; i < slots_.Count(); ++i)
        if (slots_[i] == c) return i;
    return -1;
}

void ChildTable::Vacate(int slot) {
    Unlisted(slots_[slot]);
    --live_;
    if (slot < slots_.Count() - 1) {
        slots_[slot] = kHole;
        ++holes_;
        return;
    }
    // The last slot goes, with the holes before it.
    int count = slot;
    while (count > 0 && slots_[count - 1] == kHole) {
        --count;
        --holes_;
    }
    slots_.SetCount(count);
}

void ChildTable::RemoveAt(int i) {
    CloseHoles();
    if (i >= 0 && i < slots_.Count()) Vacate(i);
}

bool ChildTable::Remove(NodeWindow* c) {
    const int slot = SlotOf(c);
    if (slot < 0) return false;
    Vacate(slot);
    return true;
}

void ChildTable::CloseHoles() const {
    if (holes_ == 0) return;
    int kept = 0;
    for (int i = 0; i < slots_.Count(); ++i) {
        NodeWindow* c = slots_[i];
        if (c == kHole) continue;
        slots_[kept] = c;
        if (c) c->childIndexHint = kept;
        ++kept;
    }
    slots_.SetCount(kept);
    holes_ = 0;
}

void ChildTable::Clear() {
    for (int i = 0; i < slots_.Count(); ++i)
        if (slots_[i] != kHole) Unlisted(slots_[i]);
    slots_.ZeroCount();
    holes_ = 0;
    live_ = 0;
}

void ChildTable::Free() {
    slots_.Free();
    holes_ = 0;
    live_ = 0;
}

}  // namespace quillo
