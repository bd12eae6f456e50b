// SetToolMode: the current mouse tool, the edit tool that Pan and Zoom return to, and the
// toolbar's tool buttons, of which exactly the current tool's is pressed.
#include "interaction/ToolMode.h"

#include "base/Handles.h"
#include "resources/QuilloIds.h"

namespace quillo {
namespace {

bool IsTool(int tool) { return tool >= TOOL_SELECT && tool <= TOOL_LINK; }
bool IsEditTool(int tool) { return tool == TOOL_SELECT || tool == TOOL_MOVE || tool == TOOL_LINK; }

void ShowToolPressed(ICustToolbar* toolbar, int tool, int pressed) {
    if (ButtonInterface button = ToolbarButton(toolbar, ToolButtonCommand(tool))) button->SetPressed(pressed);
}

}  // namespace

int ToolButtonCommand(int tool) {
    static const int commands[] = {0, IDM_SELECT, IDM_PAN, IDM_ZOOM, IDM_MOVE, IDM_LINK};
    return IsTool(tool) ? commands[tool] : 0;
}

int SetToolMode(QuilloClient& client, int tool, ICustToolbar* toolbar) {
    int old = client.toolMode;
    client.toolMode = tool;
    if (IsTool(old)) {
        ShowToolPressed(toolbar, old, 0);
        if (IsEditTool(old)) client.lastEditTool = old;
    }
    if (IsTool(tool)) {
        client.navigationTool = !IsEditTool(tool);
        // Pressed again even when it is the old tool: the click has just released it.
        ShowToolPressed(toolbar, tool, 1);
    }
    return old;
}

}  // namespace quillo
