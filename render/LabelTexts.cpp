#include "render/LabelTexts.h"

#include <cstring>

namespace quillo {

void LabelTexts::Keep(size_t slot, std::string_view text) {
    if (slot >= entries_.size()) entries_.resize(slot + 1);
    Entry& e = entries_[slot];
    if (e.length != kNone) {
        live_ -= e.length;
        if (text.size() <= e.length) {
            // In place: the same label again, or a shorter one.
            std::memcpy(text_.data() + e.offset, text.data(), text.size());
            e.length = static_cast<unsigned short>(text.size());
            live_ += text.size();
            return;
        }
        e.length = kNone;
    }
    if (text.size() >= kNone || text_.size() + text.size() > 0xFFFFFFFFu) return;
    if (text_.size() > 2 * live_ + 4096) Compact();
    e.offset = static_cast<unsigned>(text_.size());
    e.length = static_cast<unsigned short>(text.size());
    text_.insert(text_.end(), text.begin(), text.end());
    live_ += text.size();
}

void LabelTexts::Forget() {
    entries_.clear();
    text_.clear();
    live_ = 0;
}

// Copies replaced by longer ones leave their old bytes behind: once they are most of the
// block, the copies are packed again.
void LabelTexts::Compact() {
    std::vector<char> packed;
    packed.reserve(live_ + live_ / 4);
    for (Entry& e : entries_) {
        if (e.length == kNone) continue;
        const unsigned offset = static_cast<unsigned>(packed.size());
        packed.insert(packed.end(), text_.begin() + e.offset, text_.begin() + e.offset + e.length);
        e.offset = offset;
    }
    text_.swap(packed);
}

}  // namespace quillo
