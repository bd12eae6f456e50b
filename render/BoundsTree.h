// A static tree of bounding rectangles over items in a fixed order: items in groups of 16,
// groups in groups of 16 and so on, each node holding the union of its items' rectangles.
// A query visits the items of every leaf group whose rectangle meets the query, in item
// order or in reverse, and may stop early; the caller tests each item itself, so the
// items' own rectangles are not kept (only that they are covered by their group's).
#pragma once

#include "model/Box.h"

#include <cstddef>
#include <vector>

namespace quillo {

class BoundsTree {
public:
    static constexpr int kFanOut = 16;

    // items[i] is item i's rectangle (empty for an item that no query should find).
    void Build(const std::vector<Bounds>& items);
    // The same from the leaf groups' rectangles, made by the caller (group g holds items
    // 16g to 16g + 15 of count); groups is left empty.
    void BuildFromGroups(std::vector<Bounds>& groups, int count);
    void Clear() { levels_.clear(); count_ = 0; }

    // The items listed changed their rectangles (bounds(i) gives item i's now): the groups
    // that hold them are made again from their items, and those above from their groups.
    // Costs what the changed groups hold, not the whole tree. Reorders items.
    template <class ItemBounds>
    void Refresh(std::vector<int>& items, ItemBounds bounds) {
        if (levels_.empty() || items.empty()) return;
        std::vector<int>& groups = items;
        for (int& i : groups) i /= kFanOut;
        SortUnique(groups);
        for (int g : groups) {
            Bounds b;
            const int last = (g + 1) * kFanOut < count_ ? (g + 1) * kFanOut : count_;
            for (int i = g * kFanOut; i < last; ++i) Add(b, bounds(i));
            levels_[0][g] = b;
        }
        for (size_t level = 1; level < levels_.size(); ++level) {
            for (int& g : groups) g /= kFanOut;
            SortUnique(groups);
            const std::vector<Bounds>& below = levels_[level - 1];
            const int limit = static_cast<int>(below.size());
            for (int g : groups) {
                Bounds b;
                const int last = (g + 1) * kFanOut < limit ? (g + 1) * kFanOut : limit;
                for (int i = g * kFanOut; i < last; ++i) Add(b, below[i]);
                levels_[level][g] = b;
            }
        }
    }

    // Calls visit(i) for the items of every leaf group meeting q, in increasing i (or in
    // decreasing i when reverse); a visit that returns false ends the query.
    template <class Visit>
    void Query(const Bounds& q, bool reverse, Visit visit) const {
        if (levels_.empty()) return;
        struct Entry {
            int level;
            int node;
        };
        Entry stack[64 * kFanOut];
        int top = 0;
        const int topLevel = static_cast<int>(levels_.size()) - 1;
        stack[top++] = {topLevel, 0};
        while (top > 0) {
            const Entry e = stack[--top];
            if (!levels_[e.level][e.node].Meets(q)) continue;
            const int first = e.node * kFanOut;
            const int limit = e.level == 0 ? count_ : static_cast<int>(levels_[e.level - 1].size());
            const int last = (first + kFanOut < limit ? first + kFanOut : limit) - 1;
            if (e.level == 0) {
                if (reverse) {
                    for (int i = last; i >= first; --i)
                        if (!visit(i)) return;
                } else {
                    for (int i = first; i <= last; ++i)
                        if (!visit(i)) return;
                }
                continue;
            }
            // Pushed so that the first to visit is popped first.
            if (reverse) {
                for (int i = first; i <= last; ++i) stack[top++] = {e.level - 1, i};
            } else {
                for (int i = last; i >= first; --i) stack[top++] = {e.level - 1, i};
            }
        }
    }

private:
    static void SortUnique(std::vector<int>& v);
    // An item's or a group's rectangle into its group's: an empty one adds nothing.
    static void Add(Bounds& group, const Bounds& item) {
        if (!item.Empty()) group.Grow(item);
    }

    std::vector<std::vector<Bounds>> levels_;  // levels_[0]: the leaf groups
    int count_ = 0;
};

}  // namespace quillo
