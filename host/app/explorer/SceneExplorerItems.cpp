// How the scene explorer's items follow the scene: the nodes it observes, items filled in
// as their parents open, each filled-in parent's children reconciled with the scene's by
// looking only at the stretch that changed, and the batches changes are applied in.
#include "explorer/SceneExplorerItems.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

using hostcore::HostNode;
using hostcore::Scene;

namespace scenehost {

namespace {

// Levels filled in and opened when the explorer is built, as long as they stay within
// the budget of items: the demo scene shows whole, a deep or huge scene costs only its
// top levels.
constexpr int kOpenLevels = 3;
constexpr size_t kOpenItemBudget = 2000;
// Down to this depth a node without children counts as filled in, so the children it
// gets later show at once; below it a growing chain stays folded.
constexpr int kAutoOpenDepth = 16;
// A link change under a parent with more children than this waits for the batch's end.
constexpr size_t kPromptChildren = 256;
// The tree view takes time in proportion to all its items for each item it deletes: when at
// least this many top-level items (and a third of them) go at once, all items are made again.
constexpr size_t kRebuildLeavers = 4096;

}  // namespace

// The mirror's observer of one scene node: one reference, and every message it hears
// goes to the mirror.
class SceneExplorerItems::NodeObserver : public ReferenceMaker {
public:
    NodeObserver(SceneExplorerItems& owner, HostNode* node) : owner_(owner) { MakeRefByID(ForeverInterval(), 0, node); }
    ~NodeObserver() override { DeleteAllRefs(); }

    ReferenceTarget* Target() const { return target_; }

    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? target_ : nullptr; }
    void SetReference(int i, ReferenceTarget* target) override {
        if (i == 0) target_ = target;
    }
    RefResult NotifyRefChanged(Interval, ReferenceTarget* target, PartID&, RefMessage message) override {
        if (target && target == target_) owner_.OnNodeMessage(static_cast<HostNode*>(target), message);
        return REF_SUCCEED;
    }

private:
    SceneExplorerItems& owner_;
    ReferenceTarget* target_ = nullptr;
};

SceneExplorerItems::SceneExplorerItems() = default;

SceneExplorerItems::~SceneExplorerItems() = default;

void SceneExplorerItems::DropAll() {
    pendingReconcile_.clear();
    pendingUpdate_.clear();
    pendingExpand_.clear();
    if (tree_) {
        SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
        TreeView_DeleteAllItems(tree_);
        SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    }
    batching_ = false;
    entries_.clear();
    retired_.clear();
    root_ = nullptr;
    ++generation_;
}

void SceneExplorerItems::Rebuild() {
    DropAll();
    root_ = Scene::Get().Root();
    if (!root_) return;
    Observe(root_)->populated = true;
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    Reconcile(root_);
    OpenTopLevels();
    SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

bool SceneExplorerItems::IsStale() const {
    // The old root's reference is dropped when it is destroyed, so a new root that
    // happens to get the old address is told apart too.
    return root_ && (root_ != Scene::Get().Root() || !Find(root_));
}

HTREEITEM SceneExplorerItems::ItemOf(HostNode* node) const {
    const Entry* e = Find(node);
    return e ? e->item : nullptr;
}

HostNode* SceneExplorerItems::NodeAt(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    if (!TreeView_GetItem(tree_, &tv)) return nullptr;
    return ListedAt(item, tv.lParam);
}

HostNode* SceneExplorerItems::ListedAt(HTREEITEM item, LPARAM param) const {
    HostNode* node = reinterpret_cast<HostNode*>(param);
    const Entry* e = Find(node);
    return e && e->item == item ? node : nullptr;
}

bool SceneExplorerItems::Observes(HostNode* node) const { return Find(node) != nullptr; }

size_t SceneExplorerItems::ObservedCount() const {
    size_t n = 0;
    for (const auto& [node, e] : entries_)
        if (e.observer->Target() == node) ++n;
    return n;
}

SceneExplorerItems::Entry* SceneExplorerItems::Find(HostNode* node) {
    auto it = entries_.find(node);
    // An entry whose reference the host dropped belongs to a node that is gone; its
    // address may since have been reused.
    if (it == entries_.end() || it->second.observer->Target() != node) return nullptr;
    return &it->second;
}

const SceneExplorerItems::Entry* SceneExplorerItems::Find(HostNode* node) const {
    auto it = entries_.find(node);
    if (it == entries_.end() || it->second.observer->Target() != node) return nullptr;
    return &it->second;
}

SceneExplorerItems::Entry* SceneExplorerItems::Observe(HostNode* node) {
    if (Entry* e = Find(node)) return e;
    Entry& e = entries_[node];
    if (e.observer) retired_.push_back(std::move(e.observer));
    e = Entry();
    e.observer = std::make_unique<NodeObserver>(*this, node);
    return &e;
}

void SceneExplorerItems::ReleaseRetired() { retired_.clear(); }

// Breadth first from the top level; a node whose children would overrun the budget stays
// folded, its smaller neighbours still open.
void SceneExplorerItems::OpenTopLevels() {
    size_t items = CountItems();
    std::deque<std::pair<HostNode*, int>> queue;
    for (HostNode* child : root_->Children())
        if (!child->Children().empty()) queue.emplace_back(child, 1);
    while (!queue.empty()) {
        auto [node, level] = queue.front();
        queue.pop_front();
        const std::vector<HostNode*>& children = node->Children();
        if (items + children.size() > kOpenItemBudget) continue;
        Populate(node);
        items += children.size();
        TreeView_Expand(tree_, ItemOf(node), TVE_EXPAND);
        if (level + 1 >= kOpenLevels) continue;
        for (HostNode* child : children)
            if (!child->Children().empty()) queue.emplace_back(child, level + 1);
    }
}

bool SceneExplorerItems::IsPopulated(HostNode* node) const {
    const Entry* e = Find(node);
    return e && e->populated;
}

// An item for node among parent's child items, after the given one. The caller lists it
// in parent's shown children.
HTREEITEM SceneExplorerItems::InsertItem(HostNode* node, HostNode* parent, HTREEITEM after) {
    const Entry* parentEntry = Find(parent);
    if (!parentEntry) return nullptr;
    Entry* e = Observe(node);
    // The label and the button are asked of the explorer whenever they are shown, and the
    // selection is drawn, so a change to a node costs a repaint and no call to set the item
    // (which the tree view makes dear: a bulk selection took seconds per thousand items).
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent == root_ ? TVI_ROOT : parentEntry->item;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    ins.item.pszText = LPSTR_TEXTCALLBACKA;
    ins.item.lParam = reinterpret_cast<LPARAM>(node);
    ins.item.cChildren = I_CHILDRENCALLBACK;
    e->item = TreeView_InsertItem(tree_, &ins);
    e->depth = parent == root_ ? 1 : parentEntry->depth + 1;
    e->populated = node->Children().empty() && e->depth < kAutoOpenDepth;
    e->shownUnder = parent;
    e->shown.clear();
    return e->item;
}

// Removes node's item (and with it the items of its branch) and its place in the list of
// the node it was shown under.
void SceneExplorerItems::DeleteItem(HostNode* node) {
    Entry* e = Find(node);
    if (!e || !e->item) return;
    if (Entry* under = Find(e->shownUnder)) {
        std::vector<HostNode*>& list = under->shown;
        auto it = std::find(list.begin(), list.end(), node);
        if (it != list.end()) list.erase(it);
    }
    // The tree view reports each item it deletes (TVN_DELETEITEM), which lets go of the
    // entries of the whole branch.
    TreeView_DeleteItem(tree_, e->item);
}

void SceneExplorerItems::OnItemDeleted(const NMTREEVIEWA& tv) {
    auto it = entries_.find(reinterpret_cast<HostNode*>(tv.itemOld.lParam));
    if (it == entries_.end() || it->second.item != tv.itemOld.hItem) return;
    it->second.observer->DeleteAllRefs();
    retired_.push_back(std::move(it->second.observer));
    entries_.erase(it);
}

// The item shows its node as it is now on the next paint; a batch repaints the whole pane
// at its end.
void SceneExplorerItems::UpdateItem(HostNode* node) {
    HTREEITEM item = ItemOf(node);
    RECT r;
    if (item && !batching_ && TreeView_GetItemRect(tree_, item, &r, FALSE)) InvalidateRect(tree_, &r, TRUE);
}

void SceneExplorerItems::Populate(HostNode* node) {
    Entry* e = Find(node);
    if (!e || (node != root_ && !e->item)) return;
    e->populated = true;
    Reconcile(node);
}

// Brings the child items of a filled-in node in line with the node's children: only the
// stretch between the unchanged front and back is looked at; items of children that
// left go, newcomers get items (moved here from wherever they were), the order follows
// the scene's.
void SceneExplorerItems::Reconcile(HostNode* node) {
    Entry* e = Find(node);
    if (!e) return;
    if (node != root_ && !e->populated) {
        UpdateItem(node);
        return;
    }
    const std::vector<HostNode*>& children = node->Children();
    const std::vector<HostNode*>& shown = e->shown;
    size_t front = 0;
    while (front < shown.size() && front < children.size() && shown[front] == children[front]) ++front;
    size_t back = 0;
    while (back < shown.size() - front && back < children.size() - front &&
           shown[shown.size() - 1 - back] == children[children.size() - 1 - back])
        ++back;
    const bool changed = front != shown.size() || shown.size() != children.size();
    if (changed) ReplaceShownRange(node, front, shown.size() - back, children.size() - back);
    if (node == root_) return;
    UpdateItem(node);
    // A newcomer is shown, not hidden in a folded branch.
    if (changed && children.size() > front + back) {
        if (batching_)
            pendingExpand_.insert(node);
        else
            TreeView_Expand(tree_, ItemOf(node), TVE_EXPAND);
    }
}

// Replaces shown[front, oldEnd) of node's list by children[front, newEnd): items that
// keep their order stay (with their open branches), the others go, the newcomers come.
void SceneExplorerItems::ReplaceShownRange(HostNode* node, size_t front, size_t oldEnd, size_t newEnd) {
    const std::vector<HostNode*>& children = node->Children();
    const std::vector<HostNode*> old(Find(node)->shown.begin() + front, Find(node)->shown.begin() + oldEnd);
    const std::vector<HostNode*> tail(Find(node)->shown.begin() + oldEnd, Find(node)->shown.end());
    const std::unordered_set<HostNode*> wanted(children.begin() + front, children.begin() + newEnd);
    auto shownHere = [this, node](HostNode* n) {
        const Entry* c = Find(n);
        return c && c->item && c->shownUnder == node;
    };
    if (node == root_ && old.size() >= kRebuildLeavers) {
        const size_t leavers = static_cast<size_t>(
            std::count_if(old.begin(), old.end(), [&](HostNode* n) { return !wanted.count(n) && shownHere(n); }));
        if (leavers >= kRebuildLeavers && 3 * leavers >= Find(node)->shown.size()) {
            RebuildKeepingBranches();
            return;
        }
    }
    for (HostNode* n : old)
        if (!wanted.count(n) && shownHere(n)) TreeView_DeleteItem(tree_, Find(n)->item);
    if (!Find(node)) return;

    std::vector<HostNode*> middle;
    std::unordered_set<HostNode*> placed;
    HTREEITEM after = front > 0 ? ItemOf(Find(node)->shown[front - 1]) : TVI_FIRST;
    size_t next = 0;
    for (size_t i = front; i < newEnd; ++i) {
        HostNode* child = children[i];
        while (next < old.size() && (placed.count(old[next]) || !shownHere(old[next]))) ++next;
        if (next < old.size() && old[next] == child) {
            ++next;
        } else {
            if (shownHere(child))
                TreeView_DeleteItem(tree_, Find(child)->item);
            else
                DeleteItem(child);  // shown under another node
            if (!Find(node)) return;
            // Nothing of this node's follows: TVI_LAST, which the tree view takes as it is,
            // where it looks a given item up among all of its items.
            const bool last = tail.empty() && next >= old.size();
            if (!InsertItem(child, node, last ? TVI_LAST : after)) continue;
        }
        placed.insert(child);
        middle.push_back(child);
        after = ItemOf(child);
    }
    std::vector<HostNode*>& shown = Find(node)->shown;
    shown.resize(front);
    shown.insert(shown.end(), middle.begin(), middle.end());
    shown.insert(shown.end(), tail.begin(), tail.end());
}

void SceneExplorerItems::RebuildKeepingBranches() {
    struct Branch {
        int depth;
        HostNode* node;
        bool open;
    };
    std::vector<Branch> branches;
    // Open are the branches open now and those the batch is to open for their newcomers.
    for (const auto& [node, e] : entries_)
        if (e.item && e.populated && e.observer->Target() == node)
            branches.push_back({e.depth, node,
                                pendingExpand_.count(node) > 0 ||
                                    (TreeView_GetItemState(tree_, e.item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0});
    // Parents before their children; every node named here is alive for the whole call.
    std::sort(branches.begin(), branches.end(), [](const Branch& a, const Branch& b) { return a.depth < b.depth; });
    const bool wasBatching = batching_;
    Rebuild();
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    // Filled in as a batch does it, so that only the branches that were open open again.
    batching_ = true;
    for (const Branch& b : branches) {
        const Entry* e = Find(b.node);
        if (!e || !e->item) continue;  // its parent is folded away or it left the scene
        Populate(b.node);
    }
    pendingExpand_.clear();
    for (const Branch& b : branches)
        if (HTREEITEM item = b.open ? ItemOf(b.node) : nullptr) TreeView_Expand(tree_, item, TVE_EXPAND);
    batching_ = wasBatching;  // a batch draws again at its end
    if (!wasBatching) {
        SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(tree_, nullptr, TRUE);
    }
}

void SceneExplorerItems::OnNodeMessage(HostNode* node, RefMessage message) {
    ReleaseRetired();
    if (!root_) return;
    BeginBatch();
    switch (message) {
    case REFMSG_NODE_LINK: {
        const Entry* e = Find(node);
        if (e && node->Children().size() <= kPromptChildren && e->shown.size() <= kPromptChildren)
            Reconcile(node);
        else
            pendingReconcile_.insert(node);
        break;
    }
    // At once, while the node is whole: its address may be reused once it is gone.
    case REFMSG_TARGET_DELETED: DeleteItem(node); break;
    default: pendingUpdate_.insert(node); break;
    }
}

void SceneExplorerItems::BeginBatch() {
    if (batching_ || !tree_) return;
    batching_ = true;
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    PostMessageA(tree_, kFlushMessage, 0, 0);
}

void SceneExplorerItems::Flush() {
    if (!batching_) return;
    // Each pending parent and item once; a node gone meanwhile has no entry any more.
    const std::unordered_set<HostNode*> reconcile = std::move(pendingReconcile_);
    const std::unordered_set<HostNode*> update = std::move(pendingUpdate_);
    pendingReconcile_.clear();
    pendingUpdate_.clear();
    for (HostNode* node : reconcile) Reconcile(node);
    const std::unordered_set<HostNode*> expand = std::move(pendingExpand_);
    pendingExpand_.clear();
    for (HostNode* node : expand)
        if (HTREEITEM item = ItemOf(node)) TreeView_Expand(tree_, item, TVE_EXPAND);
    for (HostNode* node : update) UpdateItem(node);
    batching_ = false;
    SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

size_t SceneExplorerItems::CountItems() const {
    size_t n = 0;
    for (const auto& [node, e] : entries_)
        if (e.item && e.observer->Target() == node) ++n;
    return n;
}

}  // namespace scenehost
