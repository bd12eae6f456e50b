// The filter buttons' right-click menu (menu 157): "All" and "None" from the resource, then
// "Only", "Except" and "Select" for the category of the button it was opened on; the
// chosen item comes back to the dispatcher as a command of the toolbar dialog.
#pragma once

namespace quillo {

class QuilloView;

// The filter command (40402…40407) whose menu was opened last; 0 when none, and again
// once its "Only" or "Except" item has been carried out.
extern int filterPopupCommand;

void ShowFilterPopup(QuilloView& view, int filterCommand);

}  // namespace quillo
