// The automation's view of a custom toolbar.
#include "hostcore/ToolbarAutomation.h"
#include "CustToolbar.h"

namespace hostcore {

namespace {

// An entry with a control is measured from its live window, so the answer follows the control even
// if it has moved; an entry without one returns its stored rectangle.
RECT ItemRect(const CustToolbar& toolbar, const ToolbarEntry& entry) {
    if (!entry.control) return entry.rect;
    RECT rect{};
    GetWindowRect(entry.control, &rect);
    // A count of 2 maps both corners of the RECT from screen to toolbar client coordinates. With
    // the client origin at screen (100, 50), a control at (130, 54) gets left 30 and top 4.
    MapWindowPoints(nullptr, toolbar.Window(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

int ToolbarItemCount(HWND window) {
    CustToolbar* toolbar = CustToolbar::FromWindow(window);
    return toolbar ? static_cast<int>(toolbar->Entries().size()) : 0;
}

bool GetToolbarItem(HWND window, int index, ToolbarItemInfo* info) {
    CustToolbar* toolbar = CustToolbar::FromWindow(window);
    // The sign test comes before the cast to size_t, and a failed call leaves the caller's info
    // untouched.
    if (!toolbar || !info || index < 0 || index >= static_cast<int>(toolbar->Entries().size())) return false;
    const ToolbarEntry& entry = *toolbar->Entries()[static_cast<size_t>(index)];
    *info = ToolbarItemInfo{};
    info->id = entry.id;
    info->kind = entry.kind;
    info->rect = ItemRect(*toolbar, entry);
    // Entries without a button keep the defaults of ToolbarItemInfo in these four fields.
    if (const ToolbarButton* button = entry.button.get()) {
        info->pressed = button->pressed;
        info->enabled = button->enabled;
        info->flyOffCount = static_cast<int>(button->Faces().size());
        info->currentFlyOff = button->CurrentFlyOff();
    }
    return true;
}

HWND OpenToolbarFlyOff(HWND window, int id) {
    CustToolbar* toolbar = CustToolbar::FromWindow(window);
    return toolbar ? toolbar->OpenFlyOff(id) : nullptr;
}

HWND ToolbarFlyOffWindow(HWND window) {
    CustToolbar* toolbar = CustToolbar::FromWindow(window);
    return toolbar ? toolbar->FlyOff().Window() : nullptr;
}

bool GetToolbarFlyOffFace(HWND window, int face, RECT* rect) {
    CustToolbar* toolbar = CustToolbar::FromWindow(window);
    // Also false while no popup is open; the cell is in the popup's client coordinates, not the
    // toolbar's.
    return toolbar && toolbar->FlyOff().FaceRect(face, rect);
}

}  // namespace hostcore
