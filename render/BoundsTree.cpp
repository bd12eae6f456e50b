#include "render/BoundsTree.h"

#include <algorithm>
#include <cstddef>

namespace quillo {

void BoundsTree::Build(const std::vector<Bounds>& items) {
    std::vector<Bounds> groups((items.size() + kFanOut - 1) / kFanOut);
    for (size_t i = 0; i < items.size(); ++i) Add(groups[i / kFanOut], items[i]);
    BuildFromGroups(groups, static_cast<int>(items.size()));
}

void BoundsTree::BuildFromGroups(std::vector<Bounds>& groups, int count) {
    levels_.clear();
    count_ = count;
    if (count == 0) {
        groups.clear();
        return;
    }
    levels_.push_back(std::move(groups));
    groups.clear();
    while (levels_.back().size() > 1) {
        const std::vector<Bounds>& below = levels_.back();
        const size_t n = below.size();
        std::vector<Bounds> level((n + kFanOut - 1) / kFanOut);
        for (size_t i = 0; i < n; ++i) Add(level[i / kFanOut], below[i]);
        levels_.push_back(std::move(level));
    }
}

void BoundsTree::SortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace quillo
