// Linear probing over a power-of-two table, filled to three quarters at most.
#include "scene/NodeSet.h"

namespace hostcore {

namespace {

const void* const kErased = reinterpret_cast<const void*>(std::uintptr_t(1));

// Fibonacci hashing: the top bits of the product pick the slot.
std::size_t Hash(const void* p, unsigned shift) {
    return static_cast<std::size_t>((reinterpret_cast<std::uint64_t>(p) * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace

// The slot holding p, or the first free one of its probe sequence.
std::size_t NodeSet::SlotOf(const void* p) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(p, shift_);
    std::size_t firstErased = slots_.size();
    while (slots_[i]) {
        if (slots_[i] == p) return i;
        if (slots_[i] == kErased && firstErased == slots_.size()) firstErased = i;
        i = (i + 1) & mask;
    }
    return firstErased < slots_.size() ? firstErased : i;
}

bool NodeSet::Contains(const void* p) const {
    if (!p || p == kErased || slots_.empty()) return false;
    return slots_[SlotOf(p)] == p;
}

void NodeSet::Insert(const void* p) {
    if (!p || p == kErased) return;
    if ((used_ + 1) * 4 > slots_.size() * 3) Rebuild(size_ < 8 ? 16 : (size_ + 1) * 2);
    const std::size_t i = SlotOf(p);
    if (slots_[i] == p) return;
    if (!slots_[i]) ++used_;
    slots_[i] = p;
    ++size_;
}

void NodeSet::Erase(const void* p) {
    if (!Contains(p)) return;
    slots_[SlotOf(p)] = kErased;
    --size_;
}

void NodeSet::Clear() {
    slots_.clear();
    size_ = used_ = 0;
}

// A table of at least capacity slots (a power of two) holding the entries, none erased.
void NodeSet::Rebuild(std::size_t capacity) {
    std::size_t size = 16;
    shift_ = 60;
    while (size < capacity) {
        size *= 2;
        --shift_;
    }
    std::vector<const void*> old;
    old.swap(slots_);
    slots_.assign(size, nullptr);
    size_ = used_ = 0;
    for (const void* p : old)
        if (p && p != kErased) Insert(p);
}

}  // namespace hostcore
