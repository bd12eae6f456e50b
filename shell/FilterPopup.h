// The filter buttons' right-click menu (menu 157): "All" and "None" from the resource, then
// "Only", "Except" and "Select" for the category of the button it was opened on; the
// chosen item comes back to the dispatcher as a command of the toolbar dialog. The view
// keeps the category the menu was opened for (QuilloView::filterPopupCommand).
#pragma once

namespace quillo {

class QuilloView;

void ShowFilterPopup(QuilloView& view, int filterCommand);

}  // namespace quillo
