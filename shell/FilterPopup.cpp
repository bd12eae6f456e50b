/*
 * Builds the right-click menu of one filter button and tracks it at the mouse pointer. A table
 * ties the button's command to the category's word and its select command, and a command without a
 * row opens nothing.
 */
#include "shell/FilterPopup.h"

#include "base/Handles.h"
#include "base/ModalLoop.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"
#include "shell/QuilloView.h"

#include <string>

namespace quillo {

namespace {

struct FilterCategory {
    int filterCommand;
    const char* word;
    int selectCommand;
};

constexpr FilterCategory FILTER_CATEGORIES[] = {
    {IDM_FILTER_GEOMETRY, "Geometry", IDM_SELECT_GEOMETRY}, {IDM_FILTER_SHAPES, "Shapes", IDM_SELECT_SHAPES},
    {IDM_FILTER_LIGHTS, "Lights", IDM_SELECT_LIGHTS},       {IDM_FILTER_CAMERAS, "Cameras", IDM_SELECT_CAMERAS},
    {IDM_FILTER_HELPERS, "Helpers", IDM_SELECT_HELPERS},    {IDM_FILTER_SPACE_WARPS, "Space Warps", IDM_SELECT_SPACE_WARPS},
};

const FilterCategory* CategoryOf(int filterCommand) {
    for (const FilterCategory& c : FILTER_CATEGORIES)
        if (c.filterCommand == filterCommand) return &c;
    return nullptr;
}

// A button that cannot be found counts as not pressed, which greys the Select item.
bool ButtonPressed(ICustToolbar* toolbar, int id) {
    ButtonInterface button = ToolbarButton(toolbar, id);
    return button && button->IsPressed() != 0;
}

void AppendCategoryItems(HMENU menu, const FilterCategory& c, bool shown) {
    const std::string word = c.word;
    AppendMenuA(menu, MF_STRING, IDM_FILTER_ONLY, ("Only " + word).c_str());
    AppendMenuA(menu, MF_STRING, IDM_FILTER_EXCEPT, ("Except " + word).c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(c.selectCommand), ("Select " + word).c_str());
    // Selecting boxes that are not shown would add nothing.
    if (!shown) EnableMenuItem(menu, static_cast<UINT>(c.selectCommand), MF_BYCOMMAND | MF_GRAYED);
}

}  // namespace

void ShowFilterPopup(QuilloView& view, int filterCommand) {
    const FilterCategory* category = CategoryOf(filterCommand);
    if (!category) return;
    // Only and Except use the same command numbers for each category, so the view must know the
    // category before a choice arrives.
    view.filterPopupCommand = filterCommand;
    Menu menu = LoadMenuResource(ModuleInstance(), IDR_FILTER_POPUP);
    // The submenu belongs to the loaded menu, which therefore has to live until tracking ends.
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) return;
    AppendCategoryItems(popup, *category, ButtonPressed(view.Toolbar(), filterCommand));
    POINT at{};
    GetCursorPos(&at);
    ModalLoop loop;
    // Without TPM_RETURNCMD the choice goes to the toolbar dialog as WM_COMMAND instead of coming
    // back here.
    TrackPopupMenuEx(popup, TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, view.ToolbarDialog(), nullptr);
}

}  // namespace quillo
