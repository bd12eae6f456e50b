// The scene explorer pane: observers, items and the click selection rules.
#include "SceneExplorer.h"

#include <windowsx.h>
#include <algorithm>
#include <deque>
#include <unordered_set>

using hostcore::HostNode;
using hostcore::Scene;

namespace scenehost {

namespace {

// Levels filled in and opened when the explorer is built: the demo scene shows whole,
// a deep scene costs only these.
constexpr int kOpenLevels = 3;
// Down to this depth a node without children counts as filled in, so the children it
// gets later show at once; below it a growing chain stays folded.
constexpr int kAutoOpenDepth = 16;
constexpr UINT_PTR kSubclassId = 1;

std::string ItemLabel(HostNode* node) {
    std::string text = node->Name();
    if (node->IsHiddenFlag()) text += " (hidden)";
    if (node->IsFrozenFlag()) text += " (frozen)";
    return text;
}

}  // namespace

// One reference to one scene node; every message goes to the explorer.
class SceneExplorer::NodeObserver : public ReferenceMaker {
public:
    NodeObserver(SceneExplorer& owner, HostNode* node) : owner_(owner) {
        MakeRefByID(ForeverInterval(), 0, node);
    }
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
    SceneExplorer& owner_;
    ReferenceTarget* target_ = nullptr;
};

SceneExplorer::SceneExplorer() = default;

SceneExplorer::~SceneExplorer() {
    if (tree_) RemoveWindowSubclass(tree_, &SceneExplorer::TreeSubclass, kSubclassId);
    DropAll();
}

bool SceneExplorer::Create(HWND parent, int controlId) {
    tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            0, 0, 100, 100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            GetModuleHandleA(nullptr), nullptr);
    if (!tree_) return false;
    SetWindowSubclass(tree_, &SceneExplorer::TreeSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

SceneExplorer::Entry* SceneExplorer::Find(HostNode* node) {
    auto it = entries_.find(node);
    // An entry whose reference the host dropped belongs to a node that is gone; its
    // address may since have been reused.
    if (it == entries_.end() || it->second.observer->Target() != node) return nullptr;
    return &it->second;
}

const SceneExplorer::Entry* SceneExplorer::Find(HostNode* node) const {
    auto it = entries_.find(node);
    if (it == entries_.end() || it->second.observer->Target() != node) return nullptr;
    return &it->second;
}

SceneExplorer::Entry* SceneExplorer::Observe(HostNode* node) {
    if (Entry* e = Find(node)) return e;
    Entry& e = entries_[node];
    e.observer.reset();
    e.item = nullptr;
    e.populated = false;
    e.observer = std::make_unique<NodeObserver>(*this, node);
    return &e;
}

void SceneExplorer::DropAll() {
    if (tree_) {
        SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
        TreeView_DeleteAllItems(tree_);
        SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    }
    entries_.clear();
    root_ = nullptr;
    anchor_ = nullptr;
}

void SceneExplorer::Detach() { DropAll(); }

void SceneExplorer::Rebuild() {
    DropAll();
    Scene& scene = Scene::Get();
    root_ = scene.Root();
    if (!root_) return;
    for (HostNode* node : scene.PreOrder()) Observe(node);
    Find(root_)->populated = true;
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    PopulateTopLevels(kOpenLevels);
    SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

void SceneExplorer::PopulateTopLevels(int depth) {
    std::deque<std::pair<HostNode*, int>> queue{{root_, 0}};
    while (!queue.empty()) {
        auto [node, level] = queue.front();
        queue.pop_front();
        Populate(node);
        if (node != root_) TreeView_Expand(tree_, ItemOf(node), TVE_EXPAND);
        if (level + 1 >= depth) continue;
        for (HostNode* child : node->Children())
            if (!child->Children().empty()) queue.emplace_back(child, level + 1);
    }
}

bool SceneExplorer::IsStale() const {
    // The old root's reference is dropped when it is destroyed, so a new root that
    // happens to get the old address is told apart too.
    return root_ && (root_ != Scene::Get().Root() || !Find(root_));
}

HTREEITEM SceneExplorer::ItemOf(HostNode* node) const {
    const Entry* e = Find(node);
    return e ? e->item : nullptr;
}

HostNode* SceneExplorer::NodeOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    if (!TreeView_GetItem(tree_, &tv)) return nullptr;
    HostNode* node = reinterpret_cast<HostNode*>(tv.lParam);
    const Entry* e = Find(node);
    return e && e->item == item ? node : nullptr;
}

bool SceneExplorer::IsPopulated(HostNode* node) const {
    const Entry* e = Find(node);
    return e && e->populated;
}

HTREEITEM SceneExplorer::ParentItemFor(HostNode* node) const {
    return node == root_ ? TVI_ROOT : ItemOf(node);
}

HTREEITEM SceneExplorer::InsertItem(HostNode* node, HTREEITEM parent, HTREEITEM after) {
    Entry* e = Observe(node);
    std::string text = ItemLabel(node);
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    ins.item.pszText = &text[0];
    ins.item.lParam = reinterpret_cast<LPARAM>(node);
    ins.item.cChildren = node->Children().empty() ? 0 : 1;
    ins.item.stateMask = TVIS_BOLD;
    ins.item.state = node->IsSelected() ? TVIS_BOLD : 0;
    e->item = TreeView_InsertItem(tree_, &ins);
    const Entry* parentEntry = parent == TVI_ROOT ? nullptr : Find(NodeOf(parent));
    e->depth = parentEntry ? parentEntry->depth + 1 : 1;
    e->populated = node->Children().empty() && e->depth < kAutoOpenDepth;
    return e->item;
}

void SceneExplorer::DeleteItem(HostNode* node) {
    Entry* e = Find(node);
    if (!e || !e->item) return;
    HTREEITEM item = e->item;
    // The tree view reports each item it deletes (TVN_DELETEITEM), which clears the
    // entries of the whole branch.
    TreeView_DeleteItem(tree_, item);
    e->item = nullptr;
    e->populated = false;
}

void SceneExplorer::UpdateItem(HostNode* node) {
    HTREEITEM item = ItemOf(node);
    if (!item) return;
    std::string text = ItemLabel(node);
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = &text[0];
    tv.stateMask = TVIS_BOLD;
    tv.state = node->IsSelected() ? TVIS_BOLD : 0;
    tv.cChildren = node->Children().empty() ? 0 : 1;
    TreeView_SetItem(tree_, &tv);
    RECT r;
    if (TreeView_GetItemRect(tree_, item, &r, FALSE)) InvalidateRect(tree_, &r, TRUE);
}

std::vector<HostNode*> SceneExplorer::ChildItemNodes(HTREEITEM parent) const {
    std::vector<HostNode*> nodes;
    HTREEITEM child = parent == TVI_ROOT ? TreeView_GetRoot(tree_) : TreeView_GetChild(tree_, parent);
    for (; child; child = TreeView_GetNextSibling(tree_, child)) nodes.push_back(NodeOf(child));
    return nodes;
}

void SceneExplorer::Populate(HostNode* node) {
    Entry* e = Find(node);
    if (!e || (node != root_ && !e->item)) return;
    e->populated = true;
    Reconcile(node);
}

// Brings the child items of a filled-in node in line with the node's children: items of
// children that left go, newcomers get items (moved here from wherever they were), the
// order follows the scene's.
void SceneExplorer::Reconcile(HostNode* node) {
    Observe(node);
    const std::vector<HostNode*>& children = node->Children();
    for (HostNode* child : children) Observe(child);
    if (node != root_ && !IsPopulated(node)) {
        UpdateItem(node);
        return;
    }
    HTREEITEM parentItem = ParentItemFor(node);
    std::vector<HostNode*> shown = ChildItemNodes(parentItem);
    if (shown == children) return;

    std::unordered_set<HostNode*> wanted(children.begin(), children.end());
    for (HostNode* s : shown)
        if (s && !wanted.count(s)) DeleteItem(s);
    shown = ChildItemNodes(parentItem);

    HTREEITEM after = TVI_FIRST;
    size_t next = 0;
    bool inserted = false;
    for (HostNode* child : children) {
        while (next < shown.size() && ItemOf(shown[next]) == nullptr) ++next;
        if (next < shown.size() && shown[next] == child) {
            after = ItemOf(child);
            ++next;
            continue;
        }
        DeleteItem(child);
        after = InsertItem(child, parentItem, after);
        inserted = true;
    }
    if (node == root_) return;
    UpdateItem(node);
    // A newcomer is shown, not hidden in a folded branch.
    if (inserted) TreeView_Expand(tree_, ItemOf(node), TVE_EXPAND);
}

void SceneExplorer::OnNodeMessage(HostNode* node, RefMessage message) {
    if (!root_) return;
    switch (message) {
    case REFMSG_NODE_LINK: Reconcile(node); break;
    case REFMSG_TARGET_DELETED: DeleteItem(node); break;
    default: UpdateItem(node); break;
    }
}

bool SceneExplorer::Expand(HostNode* node) {
    HTREEITEM item = ItemOf(node);
    if (!item) return false;
    TreeView_Expand(tree_, item, TVE_EXPAND);
    if (!IsPopulated(node)) Populate(node);
    return true;
}

std::string SceneExplorer::ItemText(HostNode* node) const {
    HTREEITEM item = ItemOf(node);
    if (!item) return "";
    char buffer[512] = "";
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    TreeView_GetItem(tree_, &tv);
    return buffer;
}

bool SceneExplorer::ItemShownSelected(HostNode* node) const {
    HTREEITEM item = ItemOf(node);
    return item && (TreeView_GetItemState(tree_, item, TVIS_BOLD) & TVIS_BOLD);
}

size_t SceneExplorer::ObservedCount() const {
    size_t n = 0;
    for (const auto& [node, e] : entries_)
        if (e.observer->Target() == node) ++n;
    return n;
}

LRESULT SceneExplorer::OnNotify(NMHDR* header) {
    switch (header->code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(header);
        HostNode* node = NodeOf(tv->itemNew.hItem);
        if (node && (tv->action & TVE_EXPAND) && !IsPopulated(node)) Populate(node);
        return FALSE;
    }
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW: {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(header);
        auto it = entries_.find(reinterpret_cast<HostNode*>(tv->itemOld.lParam));
        if (it != entries_.end() && it->second.item == tv->itemOld.hItem) {
            it->second.item = nullptr;
            it->second.populated = false;
        }
        return 0;
    }
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
    default: return 0;
    }
}

// The host's selection, not the tree view's own caret, decides the highlight.
LRESULT SceneExplorer::OnCustomDraw(NMTVCUSTOMDRAW* draw) {
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    HostNode* node = reinterpret_cast<HostNode*>(draw->nmcd.lItemlParam);
    if (!Find(node)) return CDRF_DODEFAULT;
    if (node->IsSelected()) {
        draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
    } else {
        draw->clrText = node->IsHiddenFlag()   ? GetSysColor(COLOR_GRAYTEXT)
                        : node->IsFrozenFlag() ? RGB(0, 96, 192)
                                               : GetSysColor(COLOR_WINDOWTEXT);
        draw->clrTextBk = GetSysColor(COLOR_WINDOW);
    }
    return CDRF_DODEFAULT;
}

std::vector<HostNode*> SceneExplorer::VisibleRange(HostNode* from, HostNode* to) const {
    std::vector<HostNode*> range;
    bool inside = false;
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextVisible(tree_, item)) {
        HostNode* node = NodeOf(item);
        bool endpoint = node == from || node == to;
        if (endpoint && !inside) {
            inside = true;
            range.push_back(node);
            if (from == to) break;
            continue;
        }
        if (inside) range.push_back(node);
        if (endpoint && inside) break;
    }
    return range;
}

void SceneExplorer::Click(HostNode* node, bool control, bool shift) {
    Scene& scene = Scene::Get();
    if (anchor_ && !scene.Contains(anchor_)) anchor_ = nullptr;
    if (!node) {
        if (!control && !shift) scene.ClearSelection();
        return;
    }
    if (shift && anchor_) {
        std::vector<HostNode*> range = VisibleRange(anchor_, node);
        if (!control) scene.ClearSelection();
        scene.Select(range, true);
        return;
    }
    if (control) {
        scene.Select({node}, !node->IsSelected());
    } else {
        scene.ClearSelection();
        scene.Select({node}, true);
    }
    anchor_ = node;
}

void SceneExplorer::OnTreeButtonDown(LPARAM lParam, WPARAM keys) {
    TVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HTREEITEM item = TreeView_HitTest(tree_, &hit);
    // The expand button toggles the branch and leaves the selection alone.
    if (item && (hit.flags & TVHT_ONITEMBUTTON)) return;
    HostNode* node = item && (hit.flags & TVHT_ONITEM) ? NodeOf(item) : nullptr;
    Click(node, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
}

LRESULT CALLBACK SceneExplorer::TreeSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR data) {
    if (message == WM_LBUTTONDOWN) {
        try {
            reinterpret_cast<SceneExplorer*>(data)->OnTreeButtonDown(lParam, wParam);
        } catch (...) {
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace scenehost
