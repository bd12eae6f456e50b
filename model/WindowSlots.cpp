#include "model/WindowSlots.h"

#include <cstring>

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
            std::memcpy(names_.data() + page.nameAt[at], name.data(), name.size());
            page.nameLength[at] = static_cast<uint8_t>(name.size());
            liveNames_ += name.size();
            return;
        }
        page.nameLength[at] = kNoName;
    }
    if (name.size() >= kNoName || names_.size() + name.size() > 0xFFFFFFFFu) return;
    if (names_.size() > 2 * liveNames_ + 65536) CompactNames();
    page.nameAt[at] = static_cast<uint32_t>(names_.size());
    page.nameLength[at] = static_cast<uint8_t>(name.size());
    names_.insert(names_.end(), name.begin(), name.end());
    liveNames_ += name.size();
}

// Names replaced by longer ones (and names dropped) leave their bytes behind: once those
// are most of the block, the names are packed again.
void WindowSlots::CompactNames() {
    std::vector<char> packed;
    packed.reserve(liveNames_);
    for (size_t s = 0; s < opened_; ++s) {
        Slots& page = Page(s);
        const size_t at = s & kPageMask;
        if (page.nameLength[at] == kNoName) continue;
        const uint32_t from = page.nameAt[at];
        page.nameAt[at] = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), names_.begin() + from, names_.begin() + from + page.nameLength[at]);
    }
    names_.swap(packed);
}

void WindowSlots::Compact() {
    if (names_.size() > liveNames_ + liveNames_ / 8)
        CompactNames();
    names_.shrink_to_fit();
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
