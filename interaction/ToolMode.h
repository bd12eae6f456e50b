// The toolbar command of each mouse tool (1 Select, 2 Pan, 3 Zoom, 4 Move, 5 Link).
#pragma once

namespace quillo {

// The command id of the tool's toolbar button, or 0 for a code outside 1…5.
int ToolButtonCommand(int tool);

}  // namespace quillo
