// ReturnHints: which node window is likely to be the one a link notification is about:
// when a node joins a parent, the window orphaned last (a node moved from one parent to
// another) and the windows taken out of the diagram, latest first (an undo brings back
// what went last); when a node leaves one, the windows adopted latest (an undo moves them
// back). Only hints: every candidate is checked against the scene before use.
#pragma once

#include "model/QuilloClient.h"

#include <unordered_map>
#include <vector>

namespace quillo {

class ReturnHints {
public:
    void Orphaned(const NodeWindow& w) { lastOrphan_ = w.handle; }
    void Removed(const NodeWindow& w);
    // w has been adopted by its parent: an undo moves adopted windows back, latest first.
    void Adopted(const NodeWindow& w);
    NodeWindow* LatestOrphan(const QuilloClient& client) const;
    // The latest window still out of the diagram (those back in or freed are dropped).
    NodeWindow* LatestRemoved(const QuilloClient& client);
    // Of the windows parent has adopted that are still its children, the latest few that
    // accept takes (the latest first), or null.
    template <class Accept>
    NodeWindow* LatestAdoptedBy(const QuilloClient& client, const NodeWindow& parent, Accept accept) {
        auto found = adopted_.find(parent.handle);
        if (found == adopted_.end()) return nullptr;
        std::vector<unsigned int>& list = found->second;
        DropMovedOn(client, parent, list);
        for (size_t i = list.size(), looked = 0; i-- > 0 && looked < kAdoptedLooked; ++looked)
            if (NodeWindow* w = client.Handles().Resolve(list[i]); w && w->parent == &parent && accept(*w)) return w;
        return nullptr;
    }

private:
    static constexpr size_t kAdoptedLooked = 16;
    // The latest entries whose windows are gone or have moved on since are dropped.
    static void DropMovedOn(const QuilloClient& client, const NodeWindow& parent, std::vector<unsigned int>& list);

    unsigned int lastOrphan_ = 0;
    std::vector<unsigned int> removed_;
    // By the adopting window's handle, in the order of adoption.
    std::unordered_map<unsigned int, std::vector<unsigned int>> adopted_;
};

}  // namespace quillo
