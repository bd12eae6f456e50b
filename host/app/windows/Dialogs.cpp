// The modal dialogs of the host application.
#include "windows/Dialogs.h"

#include "hostcore/Scene.h"
#include "startup/HostLog.h"
#include "windows/resource.h"

#include <algorithm>
#include <string>

using hostcore::HostNode;

namespace scenehost {

// Runs modal dialogs from resource templates by routing their messages to virtual members of a C++
// object. Run passes the object as the init parameter; Procedure stores it in the dialog's
// DWLP_USER slot at WM_INITDIALOG and finds it there for later messages. OnInit fills the
// controls, and OnOK copies the results into members while the controls still exist, so callers
// read them after Run returns. Cancelling and failing to create the dialog both give a result
// other than IDOK, hence false.
bool ModalDialog::Run(HWND owner, int templateId) {
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner,
                                     &ModalDialog::Procedure, reinterpret_cast<LPARAM>(this));
    return result == IDOK;
}

INT_PTR CALLBACK ModalDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ModalDialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<ModalDialog*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
    } else {
        self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    }
    // Messages such as WM_SETFONT come before WM_INITDIALOG, while the slot is still zero; FALSE
    // leaves them to the dialog manager.
    if (!self) return FALSE;
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through USER32.
        HostLog::NoteCaughtFault("a dialog procedure (message " + std::to_string(message) + ")");
        return FALSE;
    }
}

INT_PTR ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(); return TRUE;
    case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (OnOK()) EndDialog(dialog_, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            // Escape and the title bar's close box arrive as IDCANCEL too, so they skip OnOK just
            // as the button does.
            EndDialog(dialog_, IDCANCEL);
        } else {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
        }
        return TRUE;
    case WM_DESTROY:
        // With the slot cleared, Procedure ignores what still follows, such as WM_NCDESTROY,
        // instead of calling into the object.
        SetWindowLongPtrA(dialog_, DWLP_USER, 0);
        return FALSE;
    default: return FALSE;
    }
}

std::string ModalDialog::ItemText(int id) const {
    HWND item = GetDlgItem(dialog_, id);
    // The length asked for first may be more than is copied (Windows allows for code pages
    // of more bytes than a character); the text is what was copied.
    const int length = GetWindowTextLengthA(item);
    // One more for the terminating null: "abc" needs a buffer of 4, the copy returns 3, and the
    // resize drops the null.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(item, &text[0], length + 1)));
    return text;
}

bool TextPromptDialog::Run(HWND owner) { return ModalDialog::Run(owner, IDD_TEXT_PROMPT); }

void TextPromptDialog::OnInit() {
    SetWindowTextA(dialog_, caption_.c_str());
    SetDlgItemTextA(dialog_, IDC_PROMPT_LABEL, label_.c_str());
    SetDlgItemTextA(dialog_, IDC_PROMPT_TEXT, text_.c_str());
    SendDlgItemMessageA(dialog_, IDC_PROMPT_TEXT, EM_SETSEL, 0, -1);
}

bool TextPromptDialog::OnOK() {
    // Stored before the test for empty, so Text() is the accepted text only when Run returned
    // true.
    text_ = ItemText(IDC_PROMPT_TEXT);
    return !text_.empty();
}

bool PickListDialog::Run(HWND owner) { return ModalDialog::Run(owner, IDD_PICK_LIST); }

void PickListDialog::OnInit() {
    SetWindowTextA(dialog_, caption_.c_str());
    SetDlgItemTextA(dialog_, IDC_PICK_LABEL, label_.c_str());
    // LB_SETCOUNT needs a list box with the LBS_NODATA style; the strings stay in items_ and
    // OnDrawItem fetches them by index.
    SendDlgItemMessageA(dialog_, IDC_PICK_LIST, LB_SETCOUNT, items_.size(), 0);
    SendDlgItemMessageA(dialog_, IDC_PICK_LIST, LB_SETCURSEL, 0, 0);
}

bool PickListDialog::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_PICK_LIST) return false;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list box can ask for its focus to be drawn with an item ID of -1, which as an
    // unsigned number fails this test.
    if (item.itemID < items_.size()) {
        const std::string& text = items_[item.itemID];
        // The first call only measures: n counts UTF-16 units, not bytes, so a two-byte "é" gives
        // 1. Empty text gives 0 and skips the conversion.
        const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
        const int mode = SetBkMode(item.hDC, TRANSPARENT);
        const COLORREF colour = SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutW(item.hDC, item.rcItem.left + 2, item.rcItem.top, wide.c_str(), static_cast<int>(wide.size()));
        SetTextColor(item.hDC, colour);
        SetBkMode(item.hDC, mode);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

bool PickListDialog::OnOK() {
    LRESULT index = SendDlgItemMessageA(dialog_, IDC_PICK_LIST, LB_GETCURSEL, 0, 0);
    choice_ = index == LB_ERR ? -1 : static_cast<int>(index);
    return choice_ >= 0;
}

void PickListDialog::OnCommand(int id, int code) {
    // A double-click is sent as the OK command, so it passes through OnOK and EndDialog like the
    // button.
    if (id == IDC_PICK_LIST && code == LBN_DBLCLK) SendMessageA(dialog_, WM_COMMAND, IDOK, 0);
}

bool NodePropertiesDialog::Run(HWND owner) { return ModalDialog::Run(owner, IDD_NODE_PROPERTIES); }

void NodePropertiesDialog::InitCheck(int id, bool (*state)(HostNode*)) {
    size_t on = 0;
    for (HostNode* n : nodes_)
        if (state(n)) ++on;
    // With three nodes, two of them hidden give a count of 2 and an indeterminate box; 0 clears it
    // and 3 checks it. Zero is tested first, so an empty selection shows unchecked.
    CheckDlgButton(dialog_, id, on == 0 ? BST_UNCHECKED : on == nodes_.size() ? BST_CHECKED : BST_INDETERMINATE);
}

std::optional<bool> NodePropertiesDialog::ReadCheck(int id) const {
    UINT state = IsDlgButtonChecked(dialog_, id);
    if (state == BST_INDETERMINATE) return std::nullopt;
    return state == BST_CHECKED;
}

void NodePropertiesDialog::OnInit() {
    const bool single = nodes_.size() == 1;
    SetDlgItemTextA(dialog_, IDC_PROP_NAME, single ? nodes_.front()->Name().c_str() : "");
    EnableWindow(GetDlgItem(dialog_, IDC_PROP_NAME), single);
    const std::string info = std::to_string(nodes_.size()) + (single ? " node selected" : " nodes selected");
    SetDlgItemTextA(dialog_, IDC_PROP_INFO, info.c_str());
    InitCheck(IDC_PROP_HIDDEN, [](HostNode* n) { return n->IsHiddenFlag(); });
    InitCheck(IDC_PROP_FROZEN, [](HostNode* n) { return n->IsFrozenFlag(); });
}

bool NodePropertiesDialog::OnOK() {
    if (nodes_.size() == 1) {
        std::string name = ItemText(IDC_PROP_NAME);
        if (name.empty()) return false;
        // An unchanged name leaves newName unset, so the caller can tell a rename from a plain OK.
        if (name != nodes_.front()->Name()) newName = name;
    }
    hidden = ReadCheck(IDC_PROP_HIDDEN);
    frozen = ReadCheck(IDC_PROP_FROZEN);
    return true;
}

}  // namespace scenehost
