// WindowSlots: what a pass over every box reads of its window, kept side by side by the
// slot of the window's handle (model/NodeHandleTable.h) instead of in the windows, which are
// far larger than what such a pass needs and a million of which are common:
//   - the window's box itself (NodeWindow keeps its address; written only through the
//     window's setters and a BoxEdit's bulk writers);
//   - whether the window is listed in the client's allNodes, which zoom and pan map;
//   - the revision of its label: it moves whenever a notification may have changed the
//     label (or the node's kind or target), and when the slot goes to another window, so
//     that what was measured of the label (the painter's label fits) is trusted while it
//     holds;
//   - a copy of the node's name, taken when the window is made (its node is at hand then)
//     or when the name is next read, and dropped with the label revision: labels are
//     measured from it without reading a million scene nodes again;
//   - the node's category and whether it names a target, as the host's evaluation gave them
//     at a time, dropped likewise and with any change of the host's time.
// Per view (a client's), in pages that never move.
#pragma once

#include "model/Box.h"

#include "HostSdk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quillo {

class WindowSlots {
public:
    // A window takes the slot (or the slot's window is freed): its box is the default one
    // and it is not listed, and nothing measured for the slot's last window holds.
    void Open(size_t slot);
    void Close(size_t slot) { Page(slot).listed[slot & kPageMask] = 0; }

    Box* BoxAt(size_t slot) { return &Page(slot).boxes[slot & kPageMask]; }
    const Box* BoxAt(size_t slot) const { return &pages_[slot >> kPageBits]->boxes[slot & kPageMask]; }
    void SetListed(size_t slot, bool listed) { Page(slot).listed[slot & kPageMask] = listed ? 1 : 0; }
    // edit(box) for the box of every listed slot, in slot order.
    template <class Edit>
    void EditListedBoxes(Edit edit) {
        for (size_t p = 0; p < pages_.size(); ++p) {
            Slots& page = *pages_[p];
            const size_t first = p << kPageBits;
            const size_t end = opened_ - first < kPageSlots ? opened_ - first : kPageSlots;
            for (size_t at = 0; at < end; ++at)
                if (page.listed[at]) edit(page.boxes[at]);
        }
    }

    unsigned LabelRevision(size_t slot) const {
        return slot < opened_ ? pages_[slot >> kPageBits]->labels[slot & kPageMask] : 0;
    }
    void NoteLabelChanged(size_t slot);
    // Moves when any slot's label revision has come round to a value it had before: what
    // was measured at an earlier revision must not be trusted then.
    unsigned RevisionWraps() const { return wraps_; }

    // The copy of the name, when one is kept.
    bool HasName(size_t slot) const {
        return slot < opened_ && pages_[slot >> kPageBits]->nameLength[slot & kPageMask] != kNoName;
    }
    std::string_view Name(size_t slot) const {
        const Slots& page = *pages_[slot >> kPageBits];
        return {NameBytes(page.nameAt[slot & kPageMask]), page.nameLength[slot & kPageMask]};
    }
    // Names longer than a copy takes are not kept.
    void KeepName(size_t slot, std::string_view name);

    // The category and the target flag evaluated at the host's time t, when they hold.
    bool FactsHold(size_t slot, TimeValue t) const {
        return slot < opened_ && t == factsTime_ && pages_[slot >> kPageBits]->factsEpoch[slot & kPageMask] == factsEpoch_;
    }
    int Category(size_t slot) const { return pages_[slot >> kPageBits]->category[slot & kPageMask] & kCategoryBits; }
    bool NamesTarget(size_t slot) const { return (pages_[slot >> kPageBits]->category[slot & kPageMask] & kTargetBit) != 0; }
    void SetFacts(size_t slot, TimeValue t, int category, bool namesTarget);

    // Gives back the slack of growth, once a large diagram has been built.
    void Compact();

private:
    static constexpr unsigned kPageBits = 12;
    static constexpr size_t kPageSlots = size_t(1) << kPageBits;
    static constexpr size_t kPageMask = kPageSlots - 1;
    static constexpr uint8_t kNoName = 0xFF;
    static constexpr uint8_t kCategoryBits = 0x7F;
    static constexpr uint8_t kTargetBit = 0x80;

    struct Slots {
        Box boxes[kPageSlots];
        uint16_t labels[kPageSlots];
        uint32_t nameAt[kPageSlots];
        uint8_t nameLength[kPageSlots];
        uint8_t listed[kPageSlots];
        uint8_t category[kPageSlots];  // the category's bits and kTargetBit
        uint8_t factsEpoch[kPageSlots];  // 0: none
    };
    Slots& Page(size_t slot) { return *pages_[slot >> kPageBits]; }
    void CompactNames();
    // The names' bytes lie in pages that never move (a name never spans two), found by
    // their offset: the page's number in the high bits.
    static constexpr unsigned kNamePageBits = 14;
    static constexpr size_t kNamePageBytes = size_t(1) << kNamePageBits;
    const char* NameBytes(uint32_t at) const {
        return namePages_[at >> kNamePageBits].get() + (at & (kNamePageBytes - 1));
    }
    // Room for n bytes of a name: its offset, or false when memory runs out.
    bool NameRoom(size_t n, uint32_t& at);

    std::vector<std::unique_ptr<Slots>> pages_;
    size_t opened_ = 0;  // slots ever opened; those of pages_ beyond are untouched
    std::vector<std::unique_ptr<char[]>> namePages_;
    size_t namesEnd_ = 0;  // the offset of the next name's bytes
    size_t liveNames_ = 0;
    TimeValue factsTime_ = 0;
    uint8_t factsEpoch_ = 1;
    unsigned wraps_ = 0;
};

}  // namespace quillo
