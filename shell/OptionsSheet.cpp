/*
 * Runs a property sheet whose two pages edit one shared copy of the client's options. Show takes
 * the copy, passes a pointer to each page object in the page's lParam, and stays inside
 * PropertySheetA until the sheet closes. A control command changes the copy and enables Apply;
 * PSN_APPLY makes a page write its own fields to the client. Without that notification the copy is
 * simply dropped.
 */
#include "shell/OptionsSheet.h"

#include "base/MessageTarget.h"
#include "base/ModalLoop.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"

#include <prsht.h>

namespace quillo {
namespace {

// A page of the sheet: the sheet window it last heard from, and the shared copy.
class SheetPage : public DialogTarget {
public:
    explicit SheetPage(OptionsSheet& sheet) : sheet_(sheet) {}

    INT_PTR OnDialogMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            OnInit(page);
            return FALSE;
        case WM_COMMAND:
            if (OnControl(page, LOWORD(wParam))) Changed(page);
            return FALSE;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return FALSE;
        default:
            return FALSE;
        }
    }

protected:
    virtual void OnInit(HWND page) = 0;
    // True when the control changed the copy.
    virtual bool OnControl(HWND page, int id) = 0;
    virtual void OnApply() = 0;

    OptionBlock& Copy() { return sheet_.Copy(); }
    QuilloClient& Client() { return sheet_.Client(); }

private:
    void OnNotify(const NMHDR& header) {
        sheetWindow_ = header.hwndFrom;
        if (header.code == PSN_APPLY) OnApply();
    }
    // Enables the sheet's Apply button.
    void Changed(HWND page) {
        // Until a notification has told the page which window the sheet is, its parent is used
        // instead.
        HWND sheet = sheetWindow_ ? sheetWindow_ : GetParent(page);
        SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    }

    OptionsSheet& sheet_;
    HWND sheetWindow_ = nullptr;
};

// One row of the "Auto Arrange" page: its buttons are the row's first id plus the arrange
// code (the "Node Delete" row has no button for 1).
struct ArrangeRow {
    int firstId;
    int OptionBlock::*code;
};
// In the order the page checks them when it opens.
constexpr ArrangeRow kArrangeRows[] = {
    {IDC_CREATE_ARRANGE_OFF, &OptionBlock::createArrange},
    {IDC_DELETE_ARRANGE_OFF, &OptionBlock::deleteArrange},
    {IDC_LINK_ARRANGE_OFF, &OptionBlock::linkArrange},
    {IDC_GROUP_ARRANGE_OFF, &OptionBlock::groupArrange},
};
// The highest arrange code. Each row is taken to span firstId to firstId + kLastCode, even where a
// button in between is missing, so the rows' id ranges must not overlap.
constexpr int kLastCode = ARRANGE_ALL;

class ArrangePage : public SheetPage {
public:
    using SheetPage::SheetPage;

private:
    void OnInit(HWND page) override {
        for (const ArrangeRow& row : kArrangeRows)
            CheckRadioButton(page, row.firstId, row.firstId + kLastCode, row.firstId + Copy().*row.code);
    }
    bool OnControl(HWND, int id) override {
        for (const ArrangeRow& row : kArrangeRows) {
            if (id < row.firstId || id > row.firstId + kLastCode) continue;
            // The code is the button's offset in its row: the button at firstId + 2 stores 2, and
            // OnInit adds the 2 back to find the button to check.
            Copy().*row.code = id - row.firstId;
            return true;
        }
        return false;
    }
    void OnApply() override {
        for (const ArrangeRow& row : kArrangeRows) Client().*row.code = Copy().*row.code;
    }
};

class NavigationPage : public SheetPage {
public:
    using SheetPage::SheetPage;

private:
    void OnInit(HWND page) override {
        CheckDlgButton(page, IDC_ALWAYS_MOVE_CHILDREN, Copy().alwaysMoveChildren ? BST_CHECKED : BST_UNCHECKED);
    }
    bool OnControl(HWND page, int id) override {
        if (id != IDC_ALWAYS_MOVE_CHILDREN) return false;
        // Read back from the button instead of toggled, so the copy cannot drift from what the
        // page shows.
        Copy().alwaysMoveChildren = IsDlgButtonChecked(page, IDC_ALWAYS_MOVE_CHILDREN) == BST_CHECKED;
        return true;
    }
    void OnApply() override { Client().alwaysMoveChildren = Copy().alwaysMoveChildren; }
};

PROPSHEETPAGEA Page(int dialog, const char* title, DialogTarget& target) {
    PROPSHEETPAGEA page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_USETITLE | PSP_USEICONID;
    page.hInstance = ModuleInstance();
    page.pszTemplate = MAKEINTRESOURCEA(dialog);
    page.pszIcon = MAKEINTRESOURCEA(IDI_QUILLO);
    page.pfnDlgProc = TargetPageProc;
    page.pszTitle = title;
    // Windows hands the page's procedure this structure with WM_INITDIALOG, which is how the
    // target is reached. The target must live as long as the sheet, as the locals in Show do.
    page.lParam = reinterpret_cast<LPARAM>(&target);
    return page;
}

}  // namespace

int OptionsSheet::Show() {
    // Copies just the OptionBlock base part of the client, anew at each showing.
    copy_ = client_;
    ArrangePage arrange(*this);
    NavigationPage navigation(*this);
    PROPSHEETPAGEA pages[] = {Page(IDD_OPTIONS_ARRANGE, "Auto Arrange", arrange),
                              Page(IDD_OPTIONS_NAVIGATION, "Navigation", navigation)};
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USEICONID;
    header.hwndParent = client_.ClientWindow();
    header.hInstance = ModuleInstance();
    header.pszIcon = MAKEINTRESOURCEA(IDI_QUILLO);
    header.pszCaption = "QuilloView Options";
    // Must equal the number of entries in pages, since the sheet reads that many through ppsp.
    header.nPages = 2;
    header.nStartPage = 0;
    header.ppsp = pages;
    // Marks a modal loop for as long as the sheet is open: CloseView then puts off destroying the
    // view, and with it the client that the pages refer to.
    ModalLoop loop;
    PropertySheetA(&header);
    return 0;
}

}  // namespace quillo
