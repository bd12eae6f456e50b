#include "sync/ReturnHints.h"

namespace quillo {
namespace {

// A list is trimmed to its latest half beyond this length; older hints are rarely right.
constexpr size_t kMaxHints = 1 << 20;

void Remember(std::vector<unsigned int>& hints, const NodeWindow& w) {
    if (hints.size() >= kMaxHints) hints.erase(hints.begin(), hints.begin() + static_cast<std::ptrdiff_t>(kMaxHints / 2));
    hints.push_back(w.handle);
}

}  // namespace

void ReturnHints::Removed(const NodeWindow& w) { Remember(removed_, w); }

void ReturnHints::Adopted(const NodeWindow& w) { Remember(adopted_, w); }

NodeWindow* ReturnHints::LatestOrphan(const QuilloClient& client) const {
    NodeWindow* w = client.Handles().Resolve(lastOrphan_);
    return w && w->orphan ? w : nullptr;
}

NodeWindow* ReturnHints::LatestRemoved(const QuilloClient& client) {
    while (!removed_.empty()) {
        NodeWindow* w = client.Handles().Resolve(removed_.back());
        if (w && w->removed) return w;
        removed_.pop_back();
    }
    return nullptr;
}

void ReturnHints::LatestAdopted(const QuilloClient& client, NodeWindow* (&out)[kAdoptedLooked]) {
    // Windows gone or out of the diagram at the top are dropped; the others stay, as they
    // may be what another parent's notification is about.
    while (!adopted_.empty()) {
        NodeWindow* w = client.Handles().Resolve(adopted_.back());
        if (w && !w->removed) break;
        adopted_.pop_back();
    }
    size_t taken = 0;
    for (size_t i = adopted_.size(); i-- > 0 && taken < kAdoptedLooked;)
        out[taken++] = client.Handles().Resolve(adopted_[i]);
    for (; taken < kAdoptedLooked; ++taken) out[taken] = nullptr;
}

}  // namespace quillo
