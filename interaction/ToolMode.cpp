/*
 * Switches the mouse tool, remembering the edit tool being left; an unknown code leaves
 * navigationTool unchanged.
 */
#include "interaction/ToolMode.h"

namespace quillo {

int SetToolMode(QuilloClient& client, int tool) {
    const int old = client.toolMode;
    client.toolMode = tool;
    if (IsEditTool(old)) client.lastEditTool = old;
    if (IsTool(tool)) client.navigationTool = !IsEditTool(tool);
    return old;
}

}  // namespace quillo
