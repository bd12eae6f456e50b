// What the toolbar's buttons stand for in the client's state.
#pragma once

namespace quillo {

// The command id of the tool's toolbar button, or 0 for a code outside 1…5.
int ToolButtonCommand(int tool);

}  // namespace quillo
