// PerWindow: a side table with one T for each node window of a view, indexed by the
// window's handle slot, grown on first use. Entries of freed windows are left as they are:
// their users stamp what they keep and ignore stale stamps.
#pragma once

#include "model/NodeHandleTable.h"
#include "model/NodeWindow.h"

#include <vector>

namespace quillo {

template <class T>
class PerWindow {
public:
    T& operator[](const NodeWindow& w) {
        const size_t i = NodeHandleTable::SlotOf(w.handle);
        if (i >= items_.size()) items_.resize(i + 1 > 2 * items_.size() ? i + 1 : 2 * items_.size());
        return items_[i];
    }
    // A default T for a window never written.
    T Get(const NodeWindow& w) const {
        const size_t i = NodeHandleTable::SlotOf(w.handle);
        return i < items_.size() ? items_[i] : T();
    }
    void Free() { std::vector<T>().swap(items_); }

private:
    std::vector<T> items_;
};

}  // namespace quillo
