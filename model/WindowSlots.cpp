#include "model/WindowSlots.h"

#include <cstring>
#include <new>

namespace quillo {

void WindowSlots::Open(size_t slot) {
    while ((slot >> kPageBits) >= pages_.size()) pages_.push_back(std::unique_ptr<Slots>(new Slots));
    Slots& page = Page(slot);
    const size_t at = slot & kPageMask;
    if (slot >= opened_) {
        // Never opened before: nothing of it is set yet.
        for (size_t s = opened_; s <= slot; ++s) {
            Slots& p = Page(s);
            p.labels[s & kPageMask] = 0;
            p.nameLength[s & kPageMask] = kNoName;
            p.listed[s & kPageMask] = 0;
            p.factsEpoch[s & kPageMask] = 0;
        }
        opened_ = slot + 1;
    }
    page.boxes[at] = kDefaultBox;
    page.listed[at] = 0;
    NoteLabelChanged(slot);
}

void WindowSlots::NoteLabelChanged(size_t slot) {
    if (slot >= opened_) return;
    Slots& page = Page(slot);
    const size_t at = slot & kPageMask;
    if (++page.labels[at] == 0) ++wraps_;
    if (page.nameLength[at] != kNoName) liveNames_ -= page.nameLength[at];
    page.nameLength[at] = kNoName;
    page.factsEpoch[at] = 0;
}

void WindowSlots::KeepName(size_t slot, std::string_view name) {
    if (slot >= opened_) return;
    Slots& page = Page(slot);
    const size_t at = slot & kPageMask;
    if (page.nameLength[at] != kNoName) {
        liveNames_ -= page.nameLength[at];
        if (name.size() <= page.nameLength[at]) {
            // In place: the same name again, or a shorter one.
            std::memcpy(const_cast<char*>(NameBytes(page.nameAt[at])), name.data(), name.size());
            page.nameLength[at] = static_cast<uint8_t>(name.size());
            liveNames_ += name.size();
            return;
        }
        page.nameLength[at] = kNoName;
    }
    if (name.size() >= kNoName) return;
    if (namesEnd_ > 2 * liveNames_ + 4 * kNamePageBytes) CompactNames();
    uint32_t to = 0;
    if (!NameRoom(name.size(), to)) return;
    std::memcpy(const_cast<char*>(NameBytes(to)), name.data(), name.size());
    page.nameAt[at] = to;
    page.nameLength[at] = static_cast<uint8_t>(name.size());
    liveNames_ += name.size();
}

bool WindowSlots::NameRoom(size_t n, uint32_t& at) {
    size_t offset = namesEnd_;
    // A name that would run past its page starts the next one.
    if ((offset & (kNamePageBytes - 1)) + n > kNamePageBytes) offset = (offset | (kNamePageBytes - 1)) + 1;
    if (offset + n > 0xFFFFFFFFu) return false;
    const size_t pageNumber = offset >> kNamePageBits;
    if (pageNumber >= namePages_.size()) {
        std::unique_ptr<char[]> fresh(new (std::nothrow) char[kNamePageBytes]);
        if (!fresh) return false;
        try {
            namePages_.push_back(std::move(fresh));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    at = static_cast<uint32_t>(offset);
    namesEnd_ = offset + n;
    return true;
}

// Names replaced by longer ones (and names dropped) leave their bytes behind: once those
// are most of the block, the names are packed again.
void WindowSlots::CompactNames() {
    std::vector<std::unique_ptr<char[]>> old;
    old.swap(namePages_);
    namesEnd_ = 0;
    for (size_t s = 0; s < opened_; ++s) {
        Slots& page = Page(s);
        const size_t at = s & kPageMask;
        if (page.nameLength[at] == kNoName) continue;
        const uint32_t from = page.nameAt[at];
        uint32_t to = 0;
        if (!NameRoom(page.nameLength[at], to)) {
            // Out of memory half-way: this name and the rest are dropped (read again from
            // their nodes when next asked for).
            liveNames_ -= page.nameLength[at];
            page.nameLength[at] = kNoName;
            continue;
        }
        std::memcpy(const_cast<char*>(NameBytes(to)), old[from >> kNamePageBits].get() + (from & (kNamePageBytes - 1)),
                    page.nameLength[at]);
        page.nameAt[at] = to;
    }
}

void WindowSlots::Compact() {
    if (namesEnd_ > liveNames_ + liveNames_ / 8 + kNamePageBytes) CompactNames();
    namePages_.shrink_to_fit();
    pages_.shrink_to_fit();
}

void WindowSlots::SetFacts(size_t slot, TimeValue t, int category, bool namesTarget) {
    if (slot >= opened_) return;
    if (t != factsTime_) {
        // Facts of an earlier time are told apart by their epoch; when the epochs run out,
        // every slot's are dropped at once.
        factsTime_ = t;
        if (++factsEpoch_ == 0) {
            factsEpoch_ = 1;
            for (size_t s = 0; s < opened_; ++s) Page(s).factsEpoch[s & kPageMask] = 0;
        }
    }
    Slots& page = Page(slot);
    const size_t at = slot & kPageMask;
    page.category[at] = static_cast<uint8_t>((category & kCategoryBits) | (namesTarget ? kTargetBit : 0));
    page.factsEpoch[at] = factsEpoch_;
}

}  // namespace quillo
