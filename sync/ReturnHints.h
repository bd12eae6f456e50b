// ReturnHints: which node window is likely to be the one a link notification is about
// when a node joins a parent: the window orphaned last (a node moved from one parent to
// another) and the windows taken out of the diagram, latest first (an undo brings back
// what went last). Only hints: every candidate is checked against the scene before use.
#pragma once

#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

class ReturnHints {
public:
    void Orphaned(const NodeWindow& w) { lastOrphan_ = w.handle; }
    void Removed(const NodeWindow& w);
    NodeWindow* LatestOrphan(const QuilloClient& client) const;
    // The latest window still out of the diagram (those back in or freed are dropped).
    NodeWindow* LatestRemoved(const QuilloClient& client);

private:
    unsigned int lastOrphan_ = 0;
    std::vector<unsigned int> removed_;
};

}  // namespace quillo
