// Iterative walks over described hierarchies (they may be 100,000 levels deep).
#include "SceneDesc.h"

#include <algorithm>

namespace scenefiles {

// Both walks work over flat arrays with explicit vectors instead of recursion, so a deep hierarchy
// costs heap and not call stack. The first finds parent links that never end at the root; the
// second turns such links into an order for creating nodes. It starts from the root, so nodes
// caught in a cycle would be missing from its result.
int FindParentCycle(const std::vector<int>& parents) {
    enum : char { Unseen, OnPath, Settled };
    std::vector<char> state(parents.size(), Unseen);
    std::vector<int> path;
    for (size_t start = 0; start < parents.size(); ++start) {
        int at = int(start);
        while (at >= 0 && state[at] == Unseen) {
            state[at] = OnPath;
            path.push_back(at);
            at = parents[at];
        }
        // Only nodes of the current walk are still OnPath here, as earlier walks were settled.
        // With parents {1, 2, 1} the walk marks 0, 1 and 2, meets 1 again and returns 1.
        if (at >= 0 && state[at] == OnPath) return at;
        for (int n : path) state[n] = Settled;
        path.clear();
    }
    return -1;
}

std::vector<int> CreationOrder(const SceneDesc& scene) {
    const int count = int(scene.nodes.size());
    // Children lists as one array: firstChild/nextSibling in sibling order.
    std::vector<int> firstChild(count + 1, -1), lastChild(count + 1, -1), nextSibling(count, -1);
    for (int i = 0; i < count; ++i) {
        int p = scene.nodes[i].parent < 0 ? count : scene.nodes[i].parent;  // count stands for the root
        if (lastChild[p] < 0)
            firstChild[p] = i;
        else
            nextSibling[lastChild[p]] = i;
        lastChild[p] = i;
    }
    std::vector<int> order;
    order.reserve(count);
    std::vector<int> stack;
    for (int c = firstChild[count]; c >= 0; c = nextSibling[c]) stack.push_back(c);
    std::reverse(stack.begin(), stack.end());
    std::vector<int> children;
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        order.push_back(n);
        children.clear();
        for (int c = firstChild[n]; c >= 0; c = nextSibling[c]) children.push_back(c);
        // Pushed in reverse so that the first child is popped next and its whole subtree precedes
        // its sibling.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

}  // namespace scenefiles
