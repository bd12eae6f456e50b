/*
 * Entries are handles, so a window freed since fails to resolve instead of leaving a dangling
 * pointer. Recording only appends; the two list lookups test entries against the window's present
 * state and pop stale ones from the back.
 */
#include "sync/ReturnHints.h"

namespace quillo {
namespace {

// A list is trimmed to its latest half beyond this length; older hints are rarely right.
constexpr size_t kMaxHints = 1 << 20;

void Remember(std::vector<unsigned int>& hints, const NodeWindow& w) {
    // At 1048576 entries the oldest 524288 go at once, so the costly shift of the vector is rare.
    if (hints.size() >= kMaxHints) hints.erase(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(kMaxHints / 2));
    hints.push_back(w.handle);
}

}  // namespace

void ReturnHints::Removed(const NodeWindow& w) { Remember(removed_, w); }

void ReturnHints::Adopted(const NodeWindow& w) {
    if (w.parent) Remember(adopted_[w.parent->handle], w);
}

NodeWindow* ReturnHints::LatestOrphan(const QuilloClient& client) const {
    NodeWindow* w = client.Handles().Resolve(lastOrphan_);
    return w && w->orphan ? w : nullptr;
}

NodeWindow* ReturnHints::LatestRemoved(const QuilloClient& client) {
    while (!removed_.empty()) {
        NodeWindow* w = client.Handles().Resolve(removed_.back());
        // The entry stays listed, so asking again gives the same window until it returns.
        if (w && w->removed) return w;
        removed_.pop_back();
    }
    return nullptr;
}

void ReturnHints::DropMovedOn(const QuilloClient& client, const NodeWindow& parent, std::vector<unsigned int>& list) {
    while (!list.empty()) {
        const NodeWindow* w = client.Handles().Resolve(list.back());
        // Stale entries beneath this one remain, so LatestAdoptedBy checks the parent again.
        if (w && !w->removed && w->parent == &parent) return;
        list.pop_back();
    }
}

}  // namespace quillo
