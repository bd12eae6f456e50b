// The scene explorer pane: its window, what it shows, its drawing and the click selection
// rules.
#include "explorer/SceneExplorer.h"

#include "hostutil/Utf8.h"

#include <windowsx.h>
#include <algorithm>

using hostcore::HostNode;
using hostcore::Scene;

namespace scenehost {

namespace {

std::string ItemLabel(HostNode* node) {
    std::string text = node->Name();
    if (node->IsHiddenFlag()) text += " (hidden)";
    if (node->IsFrozenFlag()) text += " (frozen)";
    return text;
}

}  // namespace

SceneExplorer::~SceneExplorer() {
    if (tree_) {
        SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProcedure_));
        SetWindowLongPtrW(tree_, GWLP_USERDATA, 0);
    }
    items_.DropAll();
}

bool SceneExplorer::Create(HWND parent, int controlId) {
    tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            0, 0, 100, 100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            GetModuleHandleA(nullptr), nullptr);
    if (!tree_) return false;
    SetWindowLongPtrW(tree_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    treeProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SceneExplorer::TreeProcedure)));
    items_.SetTree(tree_);
    return true;
}

HTREEITEM SceneExplorer::ItemOf(HostNode* node) {
    Flush();
    return items_.ItemOf(node);
}

HostNode* SceneExplorer::NodeOf(HTREEITEM item) {
    Flush();
    return items_.NodeAt(item);
}

// The tree view asks for an item's label and whether it has children as it shows it, and
// names the item's node in the request: asking the tree view for it again would cost a look
// through all of its items, for each of them (the tree view asks every item when it draws
// again after a batch).
void SceneExplorer::OnGetDisplayInfo(TVITEMA& item) {
    HostNode* node = items_.ListedAt(item.hItem, item.lParam);
    if (item.mask & TVIF_CHILDREN) item.cChildren = node && !node->Children().empty() ? 1 : 0;
    if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string text = node ? ItemLabel(node) : std::string();
        // A label longer than the buffer is cut between two characters.
        const std::string_view shown = hostutil::CutUtf8(text, static_cast<size_t>(item.cchTextMax - 1));
        shown.copy(item.pszText, shown.size());
        item.pszText[shown.size()] = '\0';
    }
}

bool SceneExplorer::Expand(HostNode* node) {
    items_.ReleaseRetired();
    HTREEITEM item = ItemOf(node);
    if (!item) return false;
    TreeView_Expand(tree_, item, TVE_EXPAND);
    if (!items_.IsPopulated(node)) items_.Populate(node);
    return true;
}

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
    if (!item || !TreeView_GetItemRect(tree_, item, &text, TRUE)) return false;
    GetClientRect(tree_, &client);
    hostutil::WindowDc screen(tree_);
    hostutil::UniqueMemoryDc memory = hostutil::MakeCompatibleDc(screen.get());
    hostutil::UniqueBitmap bitmap = hostutil::MakeCompatibleBitmap(screen.get(), client.right, client.bottom);
    if (!memory || !bitmap) return false;
    hostutil::SelectGuard selected(memory.get(), bitmap.get());
    SendMessageA(tree_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF highlight = GetNearestColor(memory.get(), GetSysColor(COLOR_HIGHLIGHT));
    return GetPixel(memory.get(), text.left + 1, (text.top + text.bottom) / 2) == highlight;
}

size_t SceneExplorer::ObservedCount() {
    Flush();
    return items_.ObservedCount();
}

size_t SceneExplorer::ItemCount() {
    Flush();
    return items_.CountItems();
}

LRESULT SceneExplorer::OnNotify(NMHDR* header) {
    switch (header->code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(header);
        HostNode* node = items_.NodeAt(tv->itemNew.hItem);
        if (node && (tv->action & TVE_EXPAND) && !items_.IsPopulated(node)) items_.Populate(node);
        return FALSE;
    }
    // The tree view scrolls the rows below an item it opens or closes; where another
    // window covered them, what it moved was not theirs. The pane is painted afresh.
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW: InvalidateRect(tree_, nullptr, TRUE); return 0;
    case TVN_DELETEITEMA:
    case TVN_DELETEITEMW: items_.OnItemDeleted(*reinterpret_cast<NMTREEVIEWA*>(header)); return 0;
    // The parent window is an ANSI one, so the tree view asks in ANSI.
    case TVN_GETDISPINFOA: OnGetDisplayInfo(reinterpret_cast<NMTVDISPINFOA*>(header)->item); return 0;
    case NM_CUSTOMDRAW: return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
    default: return 0;
    }
}

// The host's selection, not the tree view's own caret, decides the highlight.
LRESULT SceneExplorer::OnCustomDraw(NMTVCUSTOMDRAW* draw) {
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    HostNode* node = reinterpret_cast<HostNode*>(draw->nmcd.lItemlParam);
    if (!items_.Observes(node)) return CDRF_DODEFAULT;
    if (node->IsSelected()) {
        draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
        if (HFONT bold = BoldFont()) {
            SelectObject(draw->nmcd.hdc, bold);
            return CDRF_NEWFONT;
        }
    } else {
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
        if (!GetObjectA(normal ? normal : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return nullptr;
        font.lfWeight = FW_BOLD;
        boldFont_.reset(CreateFontIndirectA(&font));
    }
    return boldFont_.get();
}

std::vector<HostNode*> SceneExplorer::VisibleRange(HostNode* from, HostNode* to) const {
    std::vector<HostNode*> range;
    bool inside = false;
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextVisible(tree_, item)) {
        HostNode* node = items_.NodeAt(item);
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
    if (anchor_ && (anchorGeneration_ != items_.Generation() || !scene.Contains(anchor_))) anchor_ = nullptr;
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
    anchorGeneration_ = items_.Generation();
}

void SceneExplorer::OnTreeButtonDown(LPARAM lParam, WPARAM keys) {
    TVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Flush();
    HTREEITEM item = TreeView_HitTest(tree_, &hit);
    // The expand button toggles the branch and leaves the selection alone.
    if (item && (hit.flags & TVHT_ONITEMBUTTON)) return;
    HostNode* node = item && (hit.flags & TVHT_ONITEM) ? items_.NodeAt(item) : nullptr;
    Click(node, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
}

LRESULT CALLBACK SceneExplorer::TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SceneExplorer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = self->treeProcedure_;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->tree_ = nullptr;
        self->items_.SetTree(nullptr);
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    try {
        if (message == SceneExplorerItems::kFlushMessage) {
            self->Flush();
            return 0;
        }
        if (message == WM_LBUTTONDOWN) self->OnTreeButtonDown(lParam, wParam);
    } catch (...) {
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace scenehost
