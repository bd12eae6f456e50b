// SetToolMode: the current mouse tool and the edit tool that Pan and Zoom return to. The
// view shows the tool on its toolbar once the change is made (ViewHost::ClientStateChanged).
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

// A code of one of the five tools (1…5).
inline bool IsTool(int tool) { return tool >= TOOL_SELECT && tool <= TOOL_LINK; }
// Select, Move and Link edit the diagram; Pan and Zoom only navigate it.
inline bool IsEditTool(int tool) { return tool == TOOL_SELECT || tool == TOOL_MOVE || tool == TOOL_LINK; }

// Changes the client's tool; returns the previous tool code.
int SetToolMode(QuilloClient& client, int tool);

}  // namespace quillo
