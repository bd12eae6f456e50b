#include "sync/ReturnHints.h"

namespace quillo {
namespace {

// The list is trimmed to its latest half beyond this length; older hints are rarely right.
constexpr size_t kMaxRemovedHints = 1 << 20;

}  // namespace

void ReturnHints::Removed(const NodeWindow& w) {
    if (removed_.size() >= kMaxRemovedHints)
        removed_.erase(removed_.begin(), removed_.begin() + static_cast<std::ptrdiff_t>(kMaxRemovedHints / 2));
    removed_.push_back(w.handle);
}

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

}  // namespace quillo
