#include "shell/CommandDispatcher.h"

#include "base/Handles.h"
#include "base/ModalLoop.h"
#include "interaction/ToolMode.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "resources/QuilloIds.h"
#include "shell/AboutBox.h"
#include "shell/OptionsSheet.h"
#include "shell/QuilloView.h"
#include "sync/DumpNodeWindows.h"


namespace quillo {
namespace {

struct Command {
    QuilloView& view;
    QuilloClient& client;
    int id;
    int notification;
    LPARAM lParam;

    ICustToolbar* Toolbar() const { return view.Toolbar(); }
    HWND ToolbarDialog() const { return view.ToolbarDialog(); }
    HWND FrameWindow() const { return view.FrameHandle(); }
};

using Handler = LRESULT (*)(const Command& c);

struct CommandRow {
    int id;
    Handler handler;
};

void Repaint(QuilloClient& client) {
    if (HWND window = client.ClientWindow()) InvalidateRect(window, nullptr, FALSE);
}

int ButtonFlyOff(const Command& c) {
    ButtonInterface button = ToolbarButton(c.Toolbar(), c.id);
    return button ? button->GetCurFlyOff() : 0;
}

bool ButtonPressed(const Command& c) {
    ButtonInterface button = ToolbarButton(c.Toolbar(), c.id);
    return button && button->IsPressed() != 0;
}

// Tools and navigation.

// The five tool buttons (also the context menu's Move, Pan and Zoom).
LRESULT ChooseTool(const Command& c) {
    for (int tool = TOOL_SELECT; tool <= TOOL_LINK; ++tool)
        if (ToolButtonCommand(tool) == c.id) SetToolMode(c.client, tool, c.Toolbar());
    return 0;
}

// Face 0 fits the whole diagram, face 1 the selected boxes.
LRESULT ZoomExtents(const Command& c) {
    ViewTransform(c.client).ZoomExtents(ButtonFlyOff(c) == 1);
    return 0;
}

LRESULT ArrangeHorizontal(const Command& c) {
    TreeLayout(c.client).ArrangeAll(true);
    return 0;
}

LRESULT ToggleAutoArrange(const Command& c) {
    c.client.autoArrange = !c.client.autoArrange;
    if (c.client.autoArrange) TreeLayout(c.client).ArrangeAll(true);
    return 0;
}

LRESULT Update(const Command& c) {
    Repaint(c.client);
    return 0;
}

// View settings.

LRESULT SetColourMode(const Command& c) {
    c.client.colourMode = c.id;
    Repaint(c.client);
    return 0;
}

LRESULT ToggleMaterialNames(const Command& c) {
    c.client.showMaterialNames = !c.client.showMaterialNames;
    Repaint(c.client);
    return 0;
}

LRESULT ToggleDoubleBuffer(const Command& c) {
    c.client.doubleBuffer = !c.client.doubleBuffer;
    return 0;
}

// The button shows window selection while pressed, crossing selection while released.
LRESULT SetRegionMode(const Command& c) {
    c.client.crossingSelect = !ButtonPressed(c);
    return 0;
}

LRESULT ToggleView(const Command& c) {
    if (c.view.visible)
        c.view.Hide();
    else
        c.view.Show();
    return 0;
}

LRESULT Options(const Command& c) {
    OptionsSheet sheet(c.client);
    sheet.Show();
    return 0;
}

// Help and diagnostics.

LRESULT About(const Command& c) {
    ShowAboutBox(c.FrameWindow());
    return 0;
}

LRESULT HelpContents(const Command& c) {
    c.view.Help().ShowContents(c.ToolbarDialog(), c.client.Host());
    return 0;
}

LRESULT Test(const Command& c) {
    DumpNodeWindows(c.client);
    ShowMessageBox(c.ToolbarDialog(), "Test OK", "Testing", MB_OK);
    return 0;
}

const CommandRow COMMAND_ROWS[] = {
    {IDM_SELECT, ChooseTool},
    {IDM_PAN, ChooseTool},
    {IDM_ZOOM, ChooseTool},
    {IDM_MOVE, ChooseTool},
    {IDM_LINK, ChooseTool},
    {IDM_ZOOM_EXTENTS, ZoomExtents},
    {IDM_ARRANGE_HORIZONTAL, ArrangeHorizontal},
    {IDM_AUTO_ARRANGE, ToggleAutoArrange},
    {IDM_UPDATE, Update},
    {IDM_COLOUR_STANDARD, SetColourMode},
    {IDM_COLOUR_OBJECT, SetColourMode},
    {IDM_COLOUR_MATERIAL, SetColourMode},
    {IDM_MATERIAL_NAMES, ToggleMaterialNames},
    {IDM_DOUBLE_BUFFER, ToggleDoubleBuffer},
    {IDM_REGION_MODE, SetRegionMode},
    {IDM_TOGGLE_VIEW, ToggleView},
    {IDM_OPTIONS, Options},
    {IDM_ABOUT, About},
    {IDM_HELP_CONTENTS, HelpContents},
    {IDM_TEST, Test},
};

}  // namespace

LRESULT DispatchCommand(QuilloView& view, QuilloClient& client, int id, int notification, LPARAM lParam) {
    for (const CommandRow& row : COMMAND_ROWS) {
        if (row.id == id) return row.handler(Command{view, client, id, notification, lParam});
    }
    return 0;
}

}  // namespace quillo
