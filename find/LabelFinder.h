// LabelFinder: the boxes whose labels hold a text, in any case, in the order of the diagram
// (each box before its children, children in table order), the root's box never among them.
// A box whose category the display filter hides is not drawn and is no match; a box folded
// into a collapsed box is one (and counted as folded).
//
// It searches a compact copy of the labels, folded (base/CaseFold.h), one after the other
// in one buffer, made when it is first asked and again whenever the diagram's tree or
// labels changed (the client's tree revision), the label form changed or the host's time
// moved (categories are read at a time). A text that holds the previous one is looked for
// only among the previous matches. Beside the label bytes it keeps 21 bytes a box: the
// window, where its label ends, where its subtree ends, its category and a place in the
// matches.
#pragma once

#include "model/QuilloClient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class LabelFinder {
public:
    explicit LabelFinder(QuilloClient& client) : client_(client) {}

    // Makes the copy of the labels now, unless it is current.
    void Prepare() {
        if (Stale()) Build();
    }
    // Finds the boxes whose labels hold text (UTF-8); none for an empty text.
    void Search(std::string_view text);
    int Count() const { return static_cast<int>(matches_.size()); }
    NodeWindow* Match(int i) const { return boxes_[matches_[static_cast<size_t>(i)]]; }
    // Where the match of box is, or -1.
    int IndexOfMatch(const NodeWindow* box);
    // The first match at or after box in the diagram's order, the first after it, the last
    // before it; -1 when there is none (without a box: the first match, the first, the last).
    int FirstAtOrAfter(const NodeWindow* box);
    int FirstAfter(const NodeWindow* box);
    int LastBefore(const NodeWindow* box);
    // The matches folded into a collapsed box; whether match i is one.
    int FoldedCount();
    bool IsFolded(int i);

    // The copy's bytes: its labels, and everything else it keeps.
    size_t LabelBytes() const { return labels_.capacity(); }
    size_t BytesBesideLabels() const;
    // Whether the next search makes the copy again.
    bool Stale() const;

private:
    void Build();
    void FindEverywhere(const std::string& folded);
    void Narrow(const std::string& folded);
    std::string_view LabelOf(uint32_t entry) const {
        const uint32_t start = entry == 0 ? 0 : labelEnd_[entry - 1] + 1;
        return std::string_view(labels_.data() + start, labelEnd_[entry] - start);
    }
    bool Eligible(uint32_t entry) const { return (category_[entry] & filter_) != 0; }
    // The entry of box in the copy, or -1.
    long EntryOf(const NodeWindow* box);
    // The first match whose entry is at least entry.
    size_t MatchAtOrAfterEntry(long entry) const;
    void CollectFolds();

    QuilloClient& client_;
    // The copy, in the diagram's order: each entry's window, the end of its label in
    // labels_ (each label is followed by a zero byte, which no text holds), the entry
    // after its last descendant, its category bit.
    std::vector<NodeWindow*> boxes_;
    std::vector<uint32_t> labelEnd_;
    std::vector<uint32_t> subtreeEnd_;
    std::vector<uint8_t> category_;
    std::string labels_;
    bool built_ = false;
    unsigned long long treeRevision_ = 0;
    bool materialNames_ = false;
    TimeValue time_ = 0;

    // The entries that match, ascending, for folded_ under filter_.
    std::vector<uint32_t> matches_;
    std::string folded_;
    unsigned filter_ = 0;
    bool searched_ = false;

    // The outermost collapsed entries, as of foldRevision_.
    std::vector<uint32_t> folds_;
    unsigned long long foldRevision_ = 0;
    bool foldsKnown_ = false;

    // The last entry looked up by its window.
    const NodeWindow* lookedUp_ = nullptr;
    long lookedUpEntry_ = -1;
};

}  // namespace quillo
