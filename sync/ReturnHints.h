// ReturnHints: which node window is likely to be the one a link notification is about:
// when a node joins a parent, the window orphaned last (a node moved from one parent to
// another) and the windows taken out of the diagram, latest first (an undo brings back
// what went last); when a node leaves one, the windows adopted latest (an undo moves them
// back). Only hints: every candidate is checked against the scene before use.
#pragma once

#include "model/QuilloClient.h"

#include <vector>

namespace quillo {

class ReturnHints {
public:
    void Orphaned(const NodeWindow& w) { lastOrphan_ = w.handle; }
    void Removed(const NodeWindow& w);
    // An adoption: an undo moves the adopted windows back, latest first.
    void Adopted(const NodeWindow& w);
    NodeWindow* LatestOrphan(const QuilloClient& client) const;
    // The latest window still out of the diagram (those back in or freed are dropped).
    NodeWindow* LatestRemoved(const QuilloClient& client);
    // The latest adopted windows, latest first (null where there are fewer, or for one
    // freed meanwhile). Moving windows back, an undo adopts each again, so the one moved
    // back next is a few places down.
    static constexpr size_t kAdoptedLooked = 4;
    void LatestAdopted(const QuilloClient& client, NodeWindow* (&out)[kAdoptedLooked]);

private:
    unsigned int lastOrphan_ = 0;
    std::vector<unsigned int> removed_;
    std::vector<unsigned int> adopted_;
};

}  // namespace quillo
