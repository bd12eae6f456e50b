/*
 * Finds a text in all labels with one substring search over a single folded buffer, then maps each
 * hit to its box through the label ends. Build fills parallel arrays indexed by entry, a box's
 * place in a depth-first walk. The lists of matches and folds hold ascending entries, which the
 * binary searches rely on. Search rebuilds a stale copy itself; the lookups and counts do not, and
 * answer for the diagram as it was last copied.
 */
#include "find/LabelFinder.h"

#include "base/CaseFold.h"
#include "layout/BoxSizing.h"

#include <algorithm>

namespace quillo {

bool LabelFinder::Stale() const {
    return !built_ || treeRevision_ != client_.TreeRevision() || materialNames_ != client_.showMaterialNames ||
           time_ != client_.CurrentTime();
}

size_t LabelFinder::BytesBesideLabels() const {
    return boxes_.capacity() * sizeof(NodeWindow*) + labelEnd_.capacity() * sizeof(uint32_t) +
           subtreeEnd_.capacity() * sizeof(uint32_t) + category_.capacity() + matches_.capacity() * sizeof(uint32_t) +
           folds_.capacity() * sizeof(uint32_t);
}

void LabelFinder::Build() {
    boxes_.clear();
    labelEnd_.clear();
    subtreeEnd_.clear();
    category_.clear();
    labels_.clear();
    matches_.clear();
    folds_.clear();
    // The old matches are entries of the old copy, so they must not be narrowed after a rebuild;
    // the remembered lookup is dropped for the same reason.
    searched_ = foldsKnown_ = false;
    lookedUp_ = nullptr;
    const size_t count = static_cast<size_t>(client_.AllNodes().Count());
    boxes_.reserve(count);
    labelEnd_.reserve(count);
    subtreeEnd_.reserve(count);
    category_.reserve(count);
    matches_.reserve(count);
    // Depth-first with an explicit stack (scenes may be 100,000 levels deep); a frame's
    // subtree ends where the walk leaves it.
    struct Frame {
        const NodeWindow* window;
        int next;
        // The window's place in the copy. The root's frame holds 0 without being copied, so the
        // pop below must leave subtreeEnd_ alone for it.
        uint32_t entry;
    };
    std::vector<Frame> stack;
    if (NodeWindow* root = client_.RootWindow(); root && !root->removed) stack.push_back({root, 0, 0});
    while (!stack.empty()) {
        // This reference is good only until the push_back at the end of the loop, which may move
        // the frames.
        Frame& top = stack.back();
        if (top.next >= top.window->children.Count()) {
            // Everything appended since the box was entered lies below it: a box at entry 4 with
            // two childless children at 5 and 6 gets 7.
            if (top.window != client_.RootWindow()) subtreeEnd_[top.entry] = static_cast<uint32_t>(boxes_.size());
            stack.pop_back();
            continue;
        }
        NodeWindow* child = top.window->children[top.next++];
        if (!child || child->removed) continue;
        const uint32_t entry = static_cast<uint32_t>(boxes_.size());
        boxes_.push_back(child);
        const CStr label = LabelText(*child);
        AppendFolded(labels_, std::string_view(label.data() ? label.data() : "", static_cast<size_t>(label.Length())));
        labelEnd_.push_back(static_cast<uint32_t>(labels_.size()));
        // The zero byte keeps a hit from running over two labels: "ab" followed by "cd" must not
        // match "bc".
        labels_ += '\0';
        subtreeEnd_.push_back(entry + 1);
        category_.push_back(static_cast<uint8_t>(child->NodeCategory()));
        stack.push_back({child, 0, entry});
    }
    labels_.shrink_to_fit();
    built_ = true;
    treeRevision_ = client_.TreeRevision();
    materialNames_ = client_.showMaterialNames;
    time_ = client_.CurrentTime();
}

void LabelFinder::Search(std::string_view text) {
    const bool rebuilt = Stale();
    if (rebuilt) Build();
    const std::string folded = Folded(text);
    const unsigned filter = client_.filterMask & 0xFF;
    // Narrowing holds only if every new match was already an old one: same copy, same filter, and
    // a text containing the previous one. "box" after "bo" narrows, "bo" after "box" does not. An
    // empty previous text is ruled out because it is contained in every text yet left no matches.
    const bool narrows = searched_ && !rebuilt && filter == filter_ && !folded_.empty() &&
                         folded.find(folded_) != std::string::npos;
    filter_ = filter;
    if (folded.empty())
        matches_.clear();
    else if (narrows)
        Narrow(folded);
    else
        FindEverywhere(folded);
    folded_ = folded;
    searched_ = true;
    ++searches_;
}

void LabelFinder::FindEverywhere(const std::string& folded) {
    matches_.clear();
    const std::string_view all(labels_);
    uint32_t entry = 0;
    const uint32_t entries = static_cast<uint32_t>(boxes_.size());
    for (size_t at = all.find(folded); at != std::string_view::npos && entry < entries;) {
        // The label holding the place found (the first ending after it), looked for in
        // steps that double from the last one, as a match is most often near it; the search
        // goes on after it.
        uint32_t low = entry, step = 1;
        // With eight labels of three letters the ends are 3, 7, 11 and so on to 31. For a hit at
        // 20, low goes 0, 1, 3 and the end of entry 7 stops the loop; the binary search over
        // entries 3 to 7 then gives 5, whose end 23 is the first past 20.
        while (low + step < entries && labelEnd_[low + step] <= at) {
            low += step;
            step *= 2;
        }
        const uint32_t high = low + step < entries ? low + step + 1 : entries;
        entry = static_cast<uint32_t>(std::upper_bound(labelEnd_.begin() + low, labelEnd_.begin() + high, at) -
                                      labelEnd_.begin());
        if (entry >= entries) break;
        if (Eligible(entry)) matches_.push_back(entry);
        // Going on behind the label's zero byte lists a box once even when its label holds the
        // text twice.
        at = all.find(folded, labelEnd_[entry] + 1);
        ++entry;
    }
}

void LabelFinder::Narrow(const std::string& folded) {
    size_t kept = 0;
    // Filters in place: kept never passes the entry being read, and the order stays ascending.
    for (const uint32_t entry : matches_)
        if (LabelOf(entry).find(folded) != std::string_view::npos) matches_[kept++] = entry;
    matches_.resize(kept);
}

long LabelFinder::EntryOf(const NodeWindow* box) {
    if (!box) return -1;
    // The last answer is remembered, a miss included, because the search below walks the whole
    // copy and SetText can ask for the same box twice in a row.
    if (box == lookedUp_) return lookedUpEntry_;
    const auto it = std::find(boxes_.begin(), boxes_.end(), box);
    lookedUp_ = box;
    lookedUpEntry_ = it == boxes_.end() ? -1 : static_cast<long>(it - boxes_.begin());
    return lookedUpEntry_;
}

// The entry must not be negative, as the cast would turn -1 into a huge number; the callers return
// before this for a box that is not in the copy.
size_t LabelFinder::MatchAtOrAfterEntry(long entry) const {
    return static_cast<size_t>(std::lower_bound(matches_.begin(), matches_.end(), static_cast<uint32_t>(entry)) -
                               matches_.begin());
}

int LabelFinder::IndexOfMatch(const NodeWindow* box) {
    const long entry = EntryOf(box);
    if (entry < 0) return -1;
    const size_t at = MatchAtOrAfterEntry(entry);
    return at < matches_.size() && matches_[at] == static_cast<uint32_t>(entry) ? static_cast<int>(at) : -1;
}

int LabelFinder::FirstAtOrAfter(const NodeWindow* box) {
    if (matches_.empty()) return -1;
    const long entry = EntryOf(box);
    if (entry < 0) return 0;
    const size_t at = MatchAtOrAfterEntry(entry);
    return at < matches_.size() ? static_cast<int>(at) : -1;
}

int LabelFinder::FirstAfter(const NodeWindow* box) {
    if (matches_.empty()) return -1;
    const long entry = EntryOf(box);
    if (entry < 0) return 0;
    const size_t at = MatchAtOrAfterEntry(entry + 1);
    return at < matches_.size() ? static_cast<int>(at) : -1;
}

int LabelFinder::LastBefore(const NodeWindow* box) {
    if (matches_.empty()) return -1;
    const long entry = EntryOf(box);
    if (entry < 0) return Count() - 1;
    // With matches at entries 2, 5 and 9, entry 5 gives 1 - 1 = 0, and entry 2 gives 0 - 1 = -1,
    // the answer for none.
    return static_cast<int>(MatchAtOrAfterEntry(entry)) - 1;
}

void LabelFinder::CollectFolds() {
    if (foldsKnown_ && foldRevision_ == client_.FoldRevision()) return;
    folds_.clear();
    uint32_t inside = 0;  // the end of the fold being passed over
    for (uint32_t entry = 0; entry < boxes_.size(); ++entry) {
        // A collapsed box inside another fold is passed over, so the listed subtrees never overlap
        // and no match is counted twice.
        if (entry < inside || subtreeEnd_[entry] == entry + 1 || !boxes_[entry]->collapsed) continue;
        folds_.push_back(entry);
        inside = subtreeEnd_[entry];
    }
    foldsKnown_ = true;
    foldRevision_ = client_.FoldRevision();
}

int LabelFinder::FoldedCount() {
    CollectFolds();
    size_t folded = 0;
    // The collapsed box itself is not counted. For one at entry 4 whose subtree ends at 9, matches
    // at 4, 6 and 8 give 3 - 1 = 2.
    for (const uint32_t fold : folds_)
        folded += MatchAtOrAfterEntry(subtreeEnd_[fold]) - MatchAtOrAfterEntry(fold + 1);
    return static_cast<int>(folded);
}

bool LabelFinder::IsFolded(int i) {
    CollectFolds();
    const uint32_t entry = matches_[static_cast<size_t>(i)];
    // As the folds do not overlap, only the last one starting at or before the entry can contain
    // it. The index i must be a valid match number.
    const auto after = std::upper_bound(folds_.begin(), folds_.end(), entry);
    return after != folds_.begin() && entry < subtreeEnd_[*(after - 1)] && entry != *(after - 1);
}

}  // namespace quillo
