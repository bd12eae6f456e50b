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
// Posted to the tree view to end a batch.
constexpr UINT kFlushMessage = WM_APP + 1;

// Both marks can appear, in this order: "Box01 (hidden) (frozen)".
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

// The window may outlive this object, so it gets its own procedure back and loses the pointer to
// the object before the members go. If the window was destroyed first, TreeProcedure has already
// set tree_ to null.
SceneExplorer::~SceneExplorer() {
    if (tree_) {
        SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProcedure_));
        SetWindowLongPtrW(tree_, GWLP_USERDATA, 0);
    }
    DropAll();
}

bool SceneExplorer::Create(HWND parent, int controlId) {
    tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            0, 0, 100, 100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            GetModuleHandleA(nullptr), nullptr);
    if (!tree_) return false;
    // Must come before the procedure is replaced: TreeProcedure finds the object through this
    // value, and without it sends messages to DefWindowProcW instead of the tree view.
    SetWindowLongPtrW(tree_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    treeProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SceneExplorer::TreeProcedure)));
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
    if (e.observer) retired_.push_back(std::move(e.observer));
    e = Entry();
    e.observer = std::make_unique<NodeObserver>(*this, node);
    return &e;
}

void SceneExplorer::ReleaseRetired() { retired_.clear(); }

// The queues are emptied first so that no pending work names a dropped node. The items go before
// entries_, so delete notifications that reach OnNotify still find the entries in place.
void SceneExplorer::DropAll() {
    pendingReconcile_.clear();
    pendingUpdate_.clear();
    if (tree_) {
        SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
        TreeView_DeleteAllItems(tree_);
        SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    }
    batching_ = false;
    entries_.clear();
    retired_.clear();
    root_ = nullptr;
    anchor_ = nullptr;
}

void SceneExplorer::Detach() { DropAll(); }

// Starts from nothing and leaves the pane empty when the scene has no root. Branches below are
// otherwise filled when first expanded; the root is marked as filled at once, ahead of its
// Reconcile.
void SceneExplorer::Rebuild() {
    DropAll();
    root_ = Scene::Get().Root();
    if (!root_) return;
    Observe(root_)->populated = true;
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    Reconcile(root_);
    OpenTopLevels();
    SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not paint what changed in the meantime, so the whole pane is
    // invalidated.
    InvalidateRect(tree_, nullptr, TRUE);
}

// Breadth first from the top level; a node whose children would overrun the budget stays
// folded, its smaller neighbours still open.
void SceneExplorer::OpenTopLevels() {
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
        TreeView_Expand(tree_, CurrentItem(node), TVE_EXPAND);
        if (level + 1 >= kOpenLevels) continue;
        for (HostNode* child : children)
            if (!child->Children().empty()) queue.emplace_back(child, level + 1);
    }
}

// A pane without a root, as after Detach, is not stale.
bool SceneExplorer::IsStale() const {
    // The old root's reference is dropped when it is destroyed, so a new root that
    // happens to get the old address is told apart too.
    return root_ && (root_ != Scene::Get().Root() || !Find(root_));
}

// Answers from the entries as they stand, without applying pending scene changes. ItemOf does the
// same after a Flush; NodeAt and NodeOf are paired in the same way.
HTREEITEM SceneExplorer::CurrentItem(HostNode* node) const {
    const Entry* e = Find(node);
    return e ? e->item : nullptr;
}

HTREEITEM SceneExplorer::ItemOf(HostNode* node) {
    Flush();
    return CurrentItem(node);
}

HostNode* SceneExplorer::NodeOf(HTREEITEM item) {
    Flush();
    return NodeAt(item);
}

HostNode* SceneExplorer::NodeAt(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    if (!TreeView_GetItem(tree_, &tv)) return nullptr;
    // This pointer may be left over from a node that is gone, so it is returned only if an entry
    // exists for it and that entry names this very item.
    HostNode* node = reinterpret_cast<HostNode*>(tv.lParam);
    const Entry* e = Find(node);
    return e && e->item == item ? node : nullptr;
}

bool SceneExplorer::IsPopulated(HostNode* node) const {
    const Entry* e = Find(node);
    return e && e->populated;
}

// An item for node among parent's child items, after the given one. The caller lists it
// in parent's shown children.
HTREEITEM SceneExplorer::InsertItem(HostNode* node, HostNode* parent, HTREEITEM after) {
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
void SceneExplorer::DeleteItem(HostNode* node) {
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

void SceneExplorer::OnItemDeleted(const NMTREEVIEWA& tv) {
    auto it = entries_.find(reinterpret_cast<HostNode*>(tv.itemOld.lParam));
    if (it == entries_.end() || it->second.item != tv.itemOld.hItem) return;
    it->second.observer->DeleteAllRefs();
    retired_.push_back(std::move(it->second.observer));
    entries_.erase(it);
}

// The item shows its node as it is now on the next paint; a batch repaints the whole pane
// at its end.
void SceneExplorer::UpdateItem(HostNode* node) {
    HTREEITEM item = CurrentItem(node);
    RECT r;
    if (item && !batching_ && TreeView_GetItemRect(tree_, item, &r, FALSE)) InvalidateRect(tree_, &r, TRUE);
}

// The tree view asks for an item's label and whether it has children as it shows it.
void SceneExplorer::OnGetDisplayInfo(TVITEMA& item) {
    HostNode* node = NodeAt(item.hItem);
    // An item whose node is no longer known is shown without an expand button and, below, with an
    // empty label.
    if (item.mask & TVIF_CHILDREN) item.cChildren = node && !node->Children().empty() ? 1 : 0;
    if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string text = node ? ItemLabel(node) : std::string();
        // cchTextMax includes the terminator: with room for 10, at most 9 characters are copied.
        // string::copy adds no terminator, so it is written separately.
        const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        text.copy(item.pszText, length);
        item.pszText[length] = '\0';
    }
}

void SceneExplorer::Populate(HostNode* node) {
    Entry* e = Find(node);
    if (!e || (node != root_ && !e->item)) return;
    e->populated = true;
    Reconcile(node);
}

// Brings the child items of a filled-in node in line with the node's children: only the
// stretch between the unchanged front and back is looked at; items of children that
// left go, newcomers get items (moved here from wherever they were), the order follows
// the scene's.
void SceneExplorer::Reconcile(HostNode* node) {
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
    if (changed && children.size() > front + back) TreeView_Expand(tree_, CurrentItem(node), TVE_EXPAND);
}

// Replaces shown[front, oldEnd) of node's list by children[front, newEnd): items that
// keep their order stay (with their open branches), the others go, the newcomers come.
void SceneExplorer::ReplaceShownRange(HostNode* node, size_t front, size_t oldEnd, size_t newEnd) {
    const std::vector<HostNode*>& children = node->Children();
    const std::vector<HostNode*> old(Find(node)->shown.begin() + front, Find(node)->shown.begin() + oldEnd);
    const std::vector<HostNode*> tail(Find(node)->shown.begin() + oldEnd, Find(node)->shown.end());
    const std::unordered_set<HostNode*> wanted(children.begin() + front, children.begin() + newEnd);
    auto shownHere = [this, node](HostNode* n) {
        const Entry* c = Find(n);
        return c && c->item && c->shownUnder == node;
    };
    for (HostNode* n : old)
        if (!wanted.count(n) && shownHere(n)) TreeView_DeleteItem(tree_, Find(n)->item);
    if (!Find(node)) return;

    std::vector<HostNode*> middle;
    std::unordered_set<HostNode*> placed;
    HTREEITEM after = front > 0 ? CurrentItem(Find(node)->shown[front - 1]) : TVI_FIRST;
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
            if (!InsertItem(child, node, after)) continue;
        }
        placed.insert(child);
        middle.push_back(child);
        after = CurrentItem(child);
    }
    std::vector<HostNode*>& shown = Find(node)->shown;
    shown.resize(front);
    shown.insert(shown.end(), middle.begin(), middle.end());
    shown.insert(shown.end(), tail.begin(), tail.end());
}

void SceneExplorer::OnNodeMessage(HostNode* node, RefMessage message) {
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

void SceneExplorer::BeginBatch() {
    if (batching_ || !tree_) return;
    batching_ = true;
    SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    PostMessageA(tree_, kFlushMessage, 0, 0);
}

void SceneExplorer::Flush() {
    if (!batching_) return;
    // Each pending parent and item once; a node gone meanwhile has no entry any more.
    const std::unordered_set<HostNode*> reconcile = std::move(pendingReconcile_);
    const std::unordered_set<HostNode*> update = std::move(pendingUpdate_);
    pendingReconcile_.clear();
    pendingUpdate_.clear();
    for (HostNode* node : reconcile) Reconcile(node);
    for (HostNode* node : update) UpdateItem(node);
    batching_ = false;
    SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

bool SceneExplorer::Expand(HostNode* node) {
    ReleaseRetired();
    HTREEITEM item = ItemOf(node);
    if (!item) return false;
    TreeView_Expand(tree_, item, TVE_EXPAND);
    // Expanding normally fills the branch through TVN_ITEMEXPANDING in OnNotify. The tree view
    // does not send that again for an item that was expanded before, so the branch is checked here
    // too.
    if (!IsPopulated(node)) Populate(node);
    return true;
}

// Gives an empty string for a node without an item; a label longer than 511 characters is cut.
std::string SceneExplorer::ItemText(HostNode* node) {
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

// What the pane shows: painted into a bitmap, the item's text lies on the highlight colour.
bool SceneExplorer::ItemShownSelected(HostNode* node) {
    HTREEITEM item = ItemOf(node);
    RECT text{}, client{};
    // TRUE asks for the rectangle of the text alone. The call fails for an item inside a closed
    // branch, which then counts as not shown.
    if (!item || !TreeView_GetItemRect(tree_, item, &text, TRUE)) return false;
    GetClientRect(tree_, &client);
    hostutil::WindowDc screen(tree_);
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(screen.get());
    // Made from the window's DC, because a fresh memory DC holds a monochrome bitmap and one made
    // to match it would lose the colours.
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(screen.get(), client.right, client.bottom);
    if (!memory || !bitmap) return false;
    // Declared last, so it is destroyed before the bitmap and the DC it refers to.
    hostutil::SelectGuard selected(memory.get(), bitmap.get());
    SendMessageA(tree_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
    // On a display with few colours the painted highlight is rounded, so the expected colour is
    // rounded the same way.
    const COLORREF highlight = GetNearestColor(memory.get(), GetSysColor(COLOR_HIGHLIGHT));
    // Samples one pixel inside the left edge at half height: a text from 16 to 32 is read at 24.
    // For a row scrolled out of the bitmap GetPixel returns CLR_INVALID, so the answer is false.
    return GetPixel(memory.get(), text.left + 1, (text.top + text.bottom) / 2) == highlight;
}

size_t SceneExplorer::ObservedCount() {
    Flush();
    size_t n = 0;
    // An entry can outlast its observer's hold on the node; only those still aimed at their own
    // node count.
    for (const auto& [node, e] : entries_)
        if (e.observer->Target() == node) ++n;
    return n;
}

size_t SceneExplorer::ItemCount() {
    Flush();
    return CountItems();
}

size_t SceneExplorer::CountItems() const {
    size_t n = 0;
    for (const auto& [node, e] : entries_)
        if (e.item && e.observer->Target() == node) ++n;
    return n;
}

LRESULT SceneExplorer::OnNotify(NMHDR* header) {
    switch (header->code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        // The ANSI struct serves for both codes: the fields read from it, action and the item
        // handle, lie at the same place in the wide one.
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(header);
        HostNode* node = NodeAt(tv->itemNew.hItem);
        // Children are added on the first opening, before the tree view shows the branch.
        // Returning FALSE lets the expansion go ahead; TRUE would forbid it.
        if (node && (tv->action & TVE_EXPAND) && !IsPopulated(node)) Populate(node);
        return FALSE;
    }
    // The tree view scrolls the rows below an item it opens or closes; where another
    // window covered them, what it moved was not theirs. The pane is painted afresh.
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW: InvalidateRect(tree_, nullptr, TRUE); return 0;
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW: OnItemDeleted(*reinterpret_cast<NMTREEVIEWA*>(header)); return 0;
    // The parent window is an ANSI one, so the tree view asks in ANSI.
    case TVN_GETDISPINFOA: OnGetDisplayInfo(reinterpret_cast<NMTVDISPINFOA*>(header)->item); return 0;
    // The parent must pass this result back to the tree view, which takes its drawing instructions
    // from it.
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
    default: return 0;
    }
}

// The host's selection, not the tree view's own caret, decides the highlight.
LRESULT SceneExplorer::OnCustomDraw(NMTVCUSTOMDRAW* draw) {
    // Without this answer the tree view sends no notifications for the single items and the
    // colours below are never set.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    HostNode* node = reinterpret_cast<HostNode*>(draw->nmcd.lItemlParam);
    // The pointer comes from the item and is looked up before anything is called on it.
    if (!Find(node)) return CDRF_DODEFAULT;
    if (node->IsSelected()) {
        draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
        if (HFONT bold = BoldFont()) {
            SelectObject(draw->nmcd.hdc, bold);
            // Tells the tree view that the font in the DC was changed. If no bold font could be
            // made, the item still gets the highlight colours.
            return CDRF_NEWFONT;
        }
    } else {
        // Hidden wins over frozen: a node with both flags is drawn grey.
        draw->clrText = node->IsHiddenFlag()   ? GetSysColor(COLOR_GRAYTEXT)
                        : node->IsFrozenFlag() ? RGB(0, 96, 192)
                                               : GetSysColor(COLOR_WINDOWTEXT);
        draw->clrTextBk = GetSysColor(COLOR_WINDOW);
    }
    return CDRF_DODEFAULT;
}

// The tree view's font in bold, for the selected items; made when first needed.
HFONT SceneExplorer::BoldFont() {
    if (!boldFont_) {
        LOGFONTA font{};
        HFONT normal = reinterpret_cast<HFONT>(SendMessageA(tree_, WM_GETFONT, 0, 0));
        // WM_GETFONT gives null when the control uses the system font; the stock GUI font then
        // serves as the model.
        if (!GetObjectA(normal ? normal : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return nullptr;
        font.lfWeight = FW_BOLD;
        boldFont_.reset(CreateFontIndirectA(&font));
    }
    return boldFont_.get();
}

// Walks the rows from the top and starts at whichever end it meets first, so the order of the
// arguments does not matter. With rows A, B, C, D, both (B, D) and (D, B) give B, C, D. Nodes in
// closed branches are not included.
std::vector<HostNode*> SceneExplorer::VisibleRange(HostNode* from, HostNode* to) const {
    std::vector<HostNode*> range;
    bool inside = false;
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextVisible(tree_, item)) {
        HostNode* node = NodeAt(item);
        bool endpoint = node == from || node == to;
        if (endpoint && !inside) {
            inside = true;
            range.push_back(node);
            // A single row is both ends at once; without this the walk would go on looking for a
            // second end.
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
    // The anchor may have been deleted since the last click, so it is checked against the scene
    // before use.
    if (anchor_ && !scene.Contains(anchor_)) anchor_ = nullptr;
    if (!node) {
        // A click beside the items clears the selection only without modifier keys, so a missed
        // Ctrl or Shift click loses nothing.
        if (!control && !shift) scene.ClearSelection();
        return;
    }
    // The anchor stays where it is, so a further Shift click spans a new range from the same node.
    // Control adds the range to the selection instead of replacing it. Without an anchor, Shift
    // falls through to the rules below.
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
    // These macros keep the sign: a coordinate of -1, possible while the mouse is captured, would
    // become 65535 with LOWORD.
    hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Pending scene changes are applied first, so that the hit test works on current rows.
    Flush();
    HTREEITEM item = TreeView_HitTest(tree_, &hit);
    // The expand button toggles the branch and leaves the selection alone.
    if (item && (hit.flags & TVHT_ONITEMBUTTON)) return;
    // TVHT_ONITEM covers the icon and the label. A click on the indent or to the right of the text
    // counts as one on empty space.
    HostNode* node = item && (hit.flags & TVHT_ONITEM) ? NodeAt(item) : nullptr;
    Click(node, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
}

LRESULT CALLBACK SceneExplorer::TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SceneExplorer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = self->treeProcedure_;
    // The last message a window receives. The original procedure is put back, and tree_ becomes
    // null so that the destructor and DropAll leave the dead window alone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->tree_ = nullptr;
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    // An exception must not leave a window procedure, since Windows is the caller. After one, the
    // message still goes on to the tree view.
    try {
        if (message == kFlushMessage) {
            self->Flush();
            return 0;
        }
        // The selection changes before the tree view handles the click itself. The message is
        // passed on afterwards, which keeps the caret and the expand buttons working.
        if (message == WM_LBUTTONDOWN) self->OnTreeButtonDown(lParam, wParam);
    } catch (...) {
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace scenehost
