// The host's named selection sets as the view lists them: in the toolbar's "Named
// Selections" box and in the frame menu's "N&amed Selections" sub-menu. Both are filled
// afresh each time they open; neither applies a set.
#pragma once

#include "HostSdk.h"

namespace quillo {

// "_All_" and the host's sets' names, keeping the current entry where its name is still
// there.
void FillNamedSelections(HWND box, Interface* host);
// The sub-menu's items after its first baseCount (those of the menu resource) become the
// host's sets, numbered from IDM_NAMED_SET_ITEM_FIRST.
void ListNamedSelectionItems(HMENU named, int baseCount, Interface* host);

}  // namespace quillo
