// SetToolMode: the current mouse tool, the edit tool that Pan and Zoom return to, and the
// toolbar's tool buttons, of which exactly the current tool's is pressed.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

// Changes the client's tool and shows it on the toolbar (which may be null); returns the
// previous tool code.
int SetToolMode(QuilloClient& client, int tool, ICustToolbar* toolbar);

// The command id of the tool's toolbar button, or 0 for a code outside 1…5.
int ToolButtonCommand(int tool);

}  // namespace quillo
