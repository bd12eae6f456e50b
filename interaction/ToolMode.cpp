// SetToolMode: the current mouse tool, the edit tool that Pan and Zoom return to, and the
// toolbar's tool buttons, of which exactly the current tool's is pressed.
#include "interaction/ToolMode.h"

#include "model/QuilloClient.h"

#include "resources/ResourceIds.h"
#include "shell/HeldButton.h"

namespace quillo {
namespace {

bool IsTool(int tool) { return tool >= TOOL_SELECT && tool <= TOOL_LINK; }
bool IsEditTool(int tool) { return tool == TOOL_SELECT || tool == TOOL_MOVE || tool == TOOL_LINK; }

void ShowToolPressed(ICustToolbar* toolbar, int tool, int pressed) {
    HeldButton button(toolbar, ToolButtonCommand(tool));
    if (button) button->SetPressed(pressed);
}

}  // namespace

int ToolButtonCommand(int tool) {
    static const int commands[] = {0, IDM_SELECT, IDM_PAN, IDM_ZOOM, IDM_MOVE, IDM_LINK};
    return IsTool(tool) ? commands[tool] : 0;
}

int QuilloClient::SetToolMode(int tool, ICustToolbar* toolbar) {
    int old = toolMode;
    toolMode = tool;
    if (IsTool(old)) {
        ShowToolPressed(toolbar, old, 0);
        if (IsEditTool(old)) lastEditTool = old;
    }
    if (IsTool(tool)) {
        navigationTool = !IsEditTool(tool);
        // Pressed again even when it is the old tool: the click has just released it.
        ShowToolPressed(toolbar, tool, 1);
    }
    return old;
}

}  // namespace quillo
