// Working out the explorer's rows, and which branches are open.
#include "explorer/SceneExplorerRows.h"

#include <algorithm>
#include <deque>

using hostcore::HostNode;
using hostcore::Scene;

namespace scenehost {

namespace {

// Levels opened when the explorer is attached, as long as they stay within the budget of
// rows: the demo scene shows whole, a deep or huge scene costs only its top levels.
constexpr int kOpenLevels = 3;
constexpr size_t kOpenRowBudget = 2000;
// Down to this depth a node that gets its first child opens to show it; below it a growing
// chain stays folded.
constexpr int kAutoOpenDepth = 16;

int ChildCount(HostNode* node) { return node->NumberOfChildren(); }
HostNode* ChildAt(HostNode* node, int i) { return static_cast<HostNode*>(node->GetChildNode(i)); }

// The node's depth below the top level, counted no further than limit.
int DepthUpTo(HostNode* node, int limit) {
    int depth = 0;
    for (HostNode* p = node->Parent(); p && !p->IsRootNode() && depth < limit; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

SceneExplorerRows::~SceneExplorerRows() { Detach(); }

void SceneExplorerRows::Attach() {
    Detach();
    Scene::Get().AddWatcher(this);
    attached_ = true;
    OpenTopLevels();
}

void SceneExplorerRows::Detach() {
    if (attached_) Scene::Get().RemoveWatcher(this);
    attached_ = false;
    branches_.clear();
    rows_.clear();
    deepest_ = 0;
    stale_ = true;
    ++generation_;
}

// Breadth first from the top level; a node whose children would overrun the budget stays
// folded, its smaller neighbours still open.
void SceneExplorerRows::OpenTopLevels() {
    HostNode* root = Scene::Get().Root();
    if (!root) return;
    size_t rows = static_cast<size_t>(ChildCount(root));
    std::deque<std::pair<HostNode*, int>> queue;
    for (int i = 0; i < ChildCount(root); ++i)
        if (ChildCount(ChildAt(root, i)) > 0) queue.emplace_back(ChildAt(root, i), 1);
    while (!queue.empty()) {
        auto [node, level] = queue.front();
        queue.pop_front();
        const size_t children = static_cast<size_t>(ChildCount(node));
        if (rows + children > kOpenRowBudget) continue;
        branches_[node] = true;
        rows += children;
        if (level + 1 >= kOpenLevels) continue;
        for (int i = 0; i < ChildCount(node); ++i)
            if (ChildCount(ChildAt(node, i)) > 0) queue.emplace_back(ChildAt(node, i), level + 1);
    }
    stale_ = true;
}

bool SceneExplorerRows::IsOpen(HostNode* node) const {
    auto it = branches_.find(node);
    return it != branches_.end() && it->second && ChildCount(node) > 0;
}

void SceneExplorerRows::SetOpen(HostNode* node, bool open) {
    if (!attached_ || !node || node->IsRootNode() || !Scene::Get().Contains(node)) return;
    if (open && ChildCount(node) == 0) return;
    branches_[node] = open;
    stale_ = true;
}

size_t SceneExplorerRows::OpenCount() const {
    return static_cast<size_t>(
        std::count_if(branches_.begin(), branches_.end(), [](const auto& b) { return b.second && ChildCount(b.first) > 0; }));
}

void SceneExplorerRows::ChildJoined(HostNode* parent, HostNode*) {
    stale_ = true;
    if (!parent || parent->IsRootNode()) return;
    auto it = branches_.find(parent);
    if (it != branches_.end())
        it->second = true;
    else if (ChildCount(parent) == 1 && DepthUpTo(parent, kAutoOpenDepth) < kAutoOpenDepth)
        branches_[parent] = true;
}

void SceneExplorerRows::NodeLeaving(HostNode* node) {
    stale_ = true;
    branches_.erase(node);
}

const std::vector<SceneExplorerRows::Row>& SceneExplorerRows::Rows() {
    if (stale_) Build();
    return rows_;
}

// Pre-order below the open branches, iteratively (scenes can be very deep).
void SceneExplorerRows::Build() {
    stale_ = false;
    rows_.clear();
    deepest_ = 0;
    HostNode* root = Scene::Get().Root();
    if (!attached_ || !root) return;
    struct Level {
        HostNode* node;
        int next;
    };
    std::vector<Level> path{{root, 0}};
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next >= ChildCount(level.node)) {
            path.pop_back();
            continue;
        }
        HostNode* child = ChildAt(level.node, level.next++);
        const int depth = static_cast<int>(path.size()) - 1;
        rows_.push_back({child, depth});
        deepest_ = std::max(deepest_, depth);
        if (IsOpen(child)) path.push_back({child, 0});
    }
}

int SceneExplorerRows::RowOf(HostNode* node) {
    const std::vector<Row>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].node == node) return static_cast<int>(i);
    return -1;
}

int SceneExplorerRows::DeepestRow() {
    Rows();
    return deepest_;
}

}  // namespace scenehost
