#include "render/BoundsTree.h"

#include <algorithm>
#include <cstddef>

namespace quillo {

void BoundsTree::Build(const std::vector<Bounds>& items) {
    levels_.clear();
    count_ = static_cast<int>(items.size());
    if (items.empty()) return;
    const std::vector<Bounds>* below = &items;
    do {
        const size_t n = below->size();
        std::vector<Bounds> level((n + kFanOut - 1) / kFanOut);
        for (size_t i = 0; i < n; ++i) Add(level[i / kFanOut], (*below)[i]);
        levels_.push_back(std::move(level));
        below = &levels_.back();
    } while (below->size() > 1);
}

void BoundsTree::SortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace quillo
