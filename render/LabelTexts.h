// LabelTexts: a copy of each box's label as the painter's width fit last read it, by the
// slot of the box's handle, so that a zoom to a new paint font measures a million labels
// from one block of the plug-in's own memory instead of reading every scene node again.
// A copy stands for the label while the box's label fit holds a label form: whatever may
// change a label clears that (NodeWindow::NotifyRefChanged), and a new window starts
// without one, so a slot taken over by another window is read afresh before it is used.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillo {

class LabelTexts {
public:
    // The copy kept for the slot (empty when none; a label may be empty too).
    std::string_view Text(size_t slot) const {
        if (slot >= entries_.size() || entries_[slot].length == kNone) return {};
        return {text_.data() + entries_[slot].offset, entries_[slot].length};
    }
    bool Has(size_t slot) const { return slot < entries_.size() && entries_[slot].length != kNone; }
    // Keeps text for the slot (labels longer than the copies take are not kept).
    void Keep(size_t slot, std::string_view text);
    void Forget();
    size_t Bytes() const { return text_.capacity() + entries_.capacity() * sizeof(Entry); }

private:
    static constexpr unsigned kNone = 0xFFFF;
    struct Entry {
        unsigned offset = 0;
        unsigned short length = kNone;
    };
    void Compact();

    std::vector<Entry> entries_;
    std::vector<char> text_;
    size_t live_ = 0;  // bytes of text_ that a copy names
};

}  // namespace quillo
