/*
 * Runs the view's commands: DispatchCommand looks an id up in COMMAND_ROWS, packs the view, the
 * client and the message's values into a Command and calls the row's handler with it. Handlers
 * keep no state of their own; they change the client or the view, or pass the work to classes such
 * as DiagramSelection, DisplayFilter and NodeCommands. Several read the toolbar button that sent
 * the command, so the toolbar is brought up to date from the client only after the handler has
 * returned.
 */
#include "shell/CommandDispatcher.h"

#include "base/Handles.h"
#include "base/ModalLoop.h"
#include "commands/GroupCommands.h"
#include "commands/NodeCommands.h"
#include "interaction/KeyState.h"
#include "interaction/MouseTools.h"
#include "interaction/ToolMode.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "model/KeptFolds.h"
#include "resources/PublishedTexts.h"
#include "resources/QuilloIds.h"
#include "selection/DiagramSelection.h"
#include "selection/DisplayFilter.h"
#include "shell/AboutBox.h"
#include "shell/DumpNodeWindows.h"
#include "shell/FilterPopup.h"
#include "shell/FindBar.h"
#include "shell/NamedSelections.h"
#include "shell/OptionsSheet.h"
#include "shell/OverviewWindow.h"
#include "shell/PictureExport.h"
#include "shell/PluginSettings.h"
#include "shell/QuilloView.h"
#include "shell/ToolbarContents.h"

namespace quillo {
namespace {

// What a handler gets to work with. It holds references and lives only for the one call, so a
// handler must not keep it or a pointer to it. The id lets one handler serve several rows, as
// ChooseTool and FilterButton do.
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

// Marks the whole client window for painting without erasing its background; the drawing itself
// comes with a later WM_PAINT. Without a window nothing happens, and the changed setting simply
// stays in the client.
void Repaint(QuilloClient& client) {
    if (HWND window = client.ClientWindow()) InvalidateRect(window, nullptr, FALSE);
}

// The face the command's own button shows now. A missing button counts as face 0, so ZoomExtents
// then fits the whole diagram and SyncSelection keeps the host's selection.
int ButtonFlyOff(const Command& c) {
    ButtonInterface button = ToolbarButton(c.Toolbar(), c.id);
    return button ? button->GetCurFlyOff() : 0;
}

// Whether the command's own button is down now. Handlers copy this state instead of toggling, so
// repeating a command with the button unchanged gives the same setting. A missing button counts as
// released: SetRegionMode then chooses crossing, FilterButton hides its category and SyncSelection
// switches AutoSync off.
bool ButtonPressed(const Command& c) {
    ButtonInterface button = ToolbarButton(c.Toolbar(), c.id);
    return button && button->IsPressed() != 0;
}

// Tools and navigation.

// The five tool buttons (also the context menu's Move, Pan and Zoom).
LRESULT ChooseTool(const Command& c) {
    // ToolButtonCommand maps each tool to its command, so the search runs backwards from the id to
    // the tool. It relies on the tool codes from TOOL_SELECT to TOOL_LINK being consecutive; an id
    // that belongs to none of them changes no mode.
    for (int tool = TOOL_SELECT; tool <= TOOL_LINK; ++tool)
        if (ToolButtonCommand(tool) == c.id) SetToolMode(c.client, tool);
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
    // Switching on arranges the diagram at once; switching off arranges nothing.
    if (c.client.autoArrange) TreeLayout(c.client).ArrangeAll(true);
    return 0;
}

LRESULT Update(const Command& c) {
    Repaint(c.client);
    return 0;
}

// View settings.

LRESULT SetColourMode(const Command& c) {
    // The mode is stored as the command id itself, so the ids of the three colour commands are
    // also the values of colourMode, and renumbering one changes what is compared with it.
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

// Kept in the plug-in's settings. Switched on, it keeps what every box shows now.
LRESULT ToggleKeepFolds(const Command& c) {
    // Flipped first, so the stored setting and the fold calls below all go by the new state.
    c.client.keepFolds = !c.client.keepFolds;
    PluginSettings().SetKeepFolds(c.client.keepFolds);
    if (c.client.keepFolds)
        KeepEveryFold(c.client);
    else
        ForgetOwedFolds(c.client);
    return 0;
}

// The button shows window selection while pressed, crossing selection while released.
LRESULT SetRegionMode(const Command& c) {
    // Pressed clears crossingSelect, which makes SelectRegion and DeselectRegion use window mode.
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

LRESULT ToggleOverview(const Command& c) {
    c.view.ShowOverview(!c.view.OverviewOn());
    return 0;
}

LRESULT ExportPictureCommand(const Command& c) {
    ExportPictureInteractive(c.view);
    return 0;
}

// Help and diagnostics.

LRESULT About(const Command& c) {
    // The box is modal, so this returns, and the toolbar is refreshed, only once the box has been
    // closed.
    ShowAboutBox(c.FrameWindow());
    return 0;
}

LRESULT HelpContents(const Command& c) {
    c.view.Help().ShowContents(c.ToolbarDialog(), c.client.Host());
    return 0;
}

LRESULT Test(const Command& c) {
    // Stays at its default values when the view has no overview window, just as an empty
    // FindSummary stands in for a missing find bar, so the dump gets both arguments in every case.
    OverviewReport overview;
    if (OverviewWindow* window = c.view.Overview()) overview = window->Report();
    DumpNodeWindows(c.client, c.view.Find() ? c.view.Find()->Summary() : FindSummary(), overview);
    // Comes after the dump because the message box holds the handler up until it is answered;
    // whoever reads the dump need not wait for that.
    ShowMessageBox(c.ToolbarDialog(), kTestText, kTestCaption, MB_OK);
    return 0;
}

// Selection, display filter, node and group commands.

LRESULT SelectNone(const Command& c) {
    DiagramSelection(c.client).SelectNone(true);
    return 0;
}

LRESULT SelectAll(const Command& c) {
    DiagramSelection(c.client).SelectAll();
    return 0;
}

LRESULT InvertSelection(const Command& c) {
    DiagramSelection(c.client).InvertSelection(1);
    return 0;
}

struct SelectByTypeRow {
    int id;
    SClass_ID superClass;
};

// Pairs each command with the super class that SelectByType looks for. A further type needs a row
// here and one in COMMAND_ROWS; with only the latter the command would run and select nothing.
constexpr SelectByTypeRow SELECT_BY_TYPE[] = {
    {IDM_SELECT_CAMERAS, CAMERA_CLASS_ID}, {IDM_SELECT_LIGHTS, LIGHT_CLASS_ID},   {IDM_SELECT_GEOMETRY, GEOMOBJECT_CLASS_ID},
    {IDM_SELECT_HELPERS, HELPER_CLASS_ID}, {IDM_SELECT_SHAPES, SHAPE_CLASS_ID}, {IDM_SELECT_SPACE_WARPS, WSM_OBJECT_CLASS_ID},
};

LRESULT SelectByType(const Command& c) {
    for (const SelectByTypeRow& row : SELECT_BY_TYPE)
        if (row.id == c.id) DisplayFilter(c.client).SelectByType(row.superClass, 1);
    return 0;
}

// A click shows or hides the button's category; a right click opens the filter pop-up.
LRESULT FilterButton(const Command& c) {
    // Notification 0 is a plain click (BN_CLICKED). By then the button has its new state, which
    // decides between showing and hiding; notifications other than these two are ignored.
    if (c.notification == 0)
        DisplayFilter(c.client).SetFilter(c.id, ButtonPressed(c), true);
    else if (c.notification == BN_RIGHTCLICK)
        ShowFilterPopup(c.view, c.id);
    return 0;
}

LRESULT ShowAllCategories(const Command& c) {
    DisplayFilter(c.client).SetFilter(IDM_FILTER_ALL, true, true);
    return 0;
}

LRESULT HideAllCategories(const Command& c) {
    // Passes IDM_FILTER_ALL switched off rather than IDM_FILTER_NONE, for which FilterBit returns
    // 0 and the mask would not change.
    DisplayFilter(c.client).SetFilter(IDM_FILTER_ALL, false, true);
    return 0;
}

// "Only" and "Except" act on the category whose pop-up was opened; without one they would
// hide or show everything, so they do nothing.
void SetOnlyPopupCategory(const Command& c, bool only) {
    if (c.view.filterPopupCommand == 0) return;
    DisplayFilter filter(c.client);
    // Sets the background first, then the one category against it. For lights (40404, bit value 4)
    // "Only" clears the low 16 bits and sets 4, while "Except" sets them to 0xFFFF and clears 4,
    // leaving 0xFFFB. The reverse order would wipe out the single category's bit. Just the second
    // call repaints.
    filter.SetFilter(IDM_FILTER_ALL, !only, false);
    filter.SetFilter(c.view.filterPopupCommand, only, true);
    // Used up, so a later "Only" or "Except" without a newly opened pop-up does nothing.
    c.view.filterPopupCommand = 0;
}

LRESULT OnlyCategory(const Command& c) {
    SetOnlyPopupCategory(c, true);
    return 0;
}

LRESULT ExceptCategory(const Command& c) {
    SetOnlyPopupCategory(c, false);
    return 0;
}

// Face 0 keeps the host's selection, face 1 the diagram's; pressed switches AutoSync on.
// The button reports right clicks, for which it has no action.
LRESULT SyncSelection(const Command& c) {
    // Without this return a right click on a pressed button would run SetAutoSync again, which
    // replaces one of the two selections even when AutoSync is already on.
    if (c.notification == BN_RIGHTCLICK) return 0;
    // Any face other than 0 counts as keeping the diagram's selection.
    const AutoSyncKeep keep = ButtonFlyOff(c) == KEEP_HOST_SELECTION ? KEEP_HOST_SELECTION : KEEP_DIAGRAM_SELECTION;
    DiagramSelection(c.client).SetAutoSync(keep, ButtonPressed(c));
    return 0;
}

// Choosing a set applies nothing.
LRESULT NamedSelections(const Command& c) {
    // The list is filled anew each time it drops down, so it follows the sets the host has at that
    // moment.
    if (c.notification == CBN_DROPDOWN) {
        FillNamedSelections(c.view.NamedSelectionBox(), c.client.Host());
    } else if (c.notification == CBN_CLOSEUP) {
        if (HWND box = c.view.NamedSelectionBox()) SendMessageA(box, CB_GETCURSEL, 0, 0);
        MessageBeep(0xFFFFFFFF);
    }
    return 0;
}

// The context menu's "Select" and "Select Children": the boxes the menu is about (the
// selection, else the box clicked) as a click on them would select them, Ctrl adding.
Tab<NodeWindow*> ContextSubjects(const QuilloClient& client) {
    // Hands out a copy, since SelectBoxes may empty the selection table that the boxes come from.
    if (!client.Selection().Empty()) return client.Selection().Snapshot();
    Tab<NodeWindow*> one;
    if (client.contextNode) one.Append(client.contextNode);
    return one;
}

LRESULT SelectSubjects(const Command& c) {
    // Ctrl counts as it is when the command runs, not when the menu was opened.
    DiagramSelection(c.client).SelectBoxes(ContextSubjects(c.client), false, KeyState::Read().ctrl);
    return 0;
}

LRESULT SelectSubjectsAndChildren(const Command& c) {
    DiagramSelection(c.client).SelectBoxes(ContextSubjects(c.client), true, KeyState::Read().ctrl);
    return 0;
}

// One wheel notch about the client's centre.
LRESULT ZoomIn(const Command& c) {
    // The factor is that of one WHEEL_DELTA, and ZoomOut passes the same step negated. The pair
    // -1, -1 stands in place of a point and means the centre.
    ViewTransform(c.client).ZoomAbout(MouseTools::WheelZoomFactor(WHEEL_DELTA), -1, -1);
    return 0;
}

LRESULT ZoomOut(const Command& c) {
    ViewTransform(c.client).ZoomAbout(MouseTools::WheelZoomFactor(-WHEEL_DELTA), -1, -1);
    return 0;
}

// The find bar's commands, when the view has one.
template <void (FindBar::*Act)()>
LRESULT OnFindBar(const Command& c) {
    // The member function is a template argument, so each instance is a plain function that fits
    // Handler and the table needs no wrapper for each command.
    if (FindBar* find = c.view.Find()) (find->*Act)();
    return 0;
}

LRESULT SelectCurrentMatch(const Command& c) {
    // Has its own handler because OnFindBar takes only members without arguments. A negative
    // GetKeyState means the key is down, so SelectCurrent is told whether Ctrl is held.
    if (FindBar* find = c.view.Find()) find->SelectCurrent(GetKeyState(VK_CONTROL) < 0);
    return 0;
}

// Makes a handler of a NodeCommands member; the object is built on the client for this one call,
// so nothing in it carries over to the next command.
template <void (NodeCommands::*Run)()>
LRESULT NodeCommand(const Command& c) {
    (NodeCommands(c.client).*Run)();
    return 0;
}

// The same for GroupCommands, which is a separate class and so needs its own template.
template <void (GroupCommands::*Run)()>
LRESULT GroupCommand(const Command& c) {
    (GroupCommands(c.client).*Run)();
    return 0;
}

// The order of the rows does not matter as long as each id appears once, since the first match
// ends the search. An id without a row, such as IDM_UNDO, runs nothing here.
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
    {IDM_KEEP_FOLDS, ToggleKeepFolds},
    {IDM_EXPORT_PICTURE, ExportPictureCommand},
    {IDM_OVERVIEW, ToggleOverview},
    {IDM_REGION_MODE, SetRegionMode},
    {IDM_TOGGLE_VIEW, ToggleView},
    {IDM_OPTIONS, Options},
    {IDM_ABOUT, About},
    {IDM_HELP_CONTENTS, HelpContents},
    {IDM_TEST, Test},
    // Selection, display filter, node and group commands.
    {IDM_SELECT_NONE, SelectNone},
    {IDM_SELECT_ALL, SelectAll},
    {IDM_SELECT_INVERT, InvertSelection},
    {IDM_SELECT_CAMERAS, SelectByType},
    {IDM_SELECT_LIGHTS, SelectByType},
    {IDM_SELECT_GEOMETRY, SelectByType},
    {IDM_SELECT_HELPERS, SelectByType},
    {IDM_SELECT_SHAPES, SelectByType},
    {IDM_SELECT_SPACE_WARPS, SelectByType},
    {IDM_FILTER_GEOMETRY, FilterButton},
    {IDM_FILTER_SHAPES, FilterButton},
    {IDM_FILTER_LIGHTS, FilterButton},
    {IDM_FILTER_CAMERAS, FilterButton},
    {IDM_FILTER_HELPERS, FilterButton},
    {IDM_FILTER_SPACE_WARPS, FilterButton},
    {IDM_FILTER_ALL, ShowAllCategories},
    {IDM_FILTER_NONE, HideAllCategories},
    {IDM_FILTER_ONLY, OnlyCategory},
    {IDM_FILTER_EXCEPT, ExceptCategory},
    {IDM_SYNC_SELECTION, SyncSelection},
    {IDM_NAMED_SELECTIONS, NamedSelections},
    {IDM_UNLINK, NodeCommand<&NodeCommands::UnlinkSelected>},
    {IDM_CONTEXT_UNLINK, NodeCommand<&NodeCommands::UnlinkSelected>},
    {IDM_HIDE, NodeCommand<&NodeCommands::HideSelected>},
    {IDM_UNHIDE, NodeCommand<&NodeCommands::UnhideSelected>},
    {IDM_FREEZE, NodeCommand<&NodeCommands::FreezeSelected>},
    {IDM_UNFREEZE, NodeCommand<&NodeCommands::UnfreezeSelected>},
    {IDM_DETACH, NodeCommand<&NodeCommands::DetachSelected>},
    {IDM_COLLAPSE, NodeCommand<&NodeCommands::CollapseSelected>},
    {IDM_EXPAND, NodeCommand<&NodeCommands::ExpandSelected>},
    {IDM_PROPERTIES, NodeCommand<&NodeCommands::ShowNodeProperties>},
    {IDM_GROUP, GroupCommand<&GroupCommands::GroupSelected>},
    {IDM_UNGROUP, GroupCommand<&GroupCommands::UngroupSelected>},
    {IDM_OPEN_GROUP, GroupCommand<&GroupCommands::OpenSelected>},
    {IDM_CLOSE_GROUP, GroupCommand<&GroupCommands::CloseSelected>},
    {IDM_EXPLODE, GroupCommand<&GroupCommands::ExplodeSelected>},
    // Added to the commands above: the context menu's two selection items, the zoom keys
    // and the find bar.
    {IDM_CONTEXT_SELECT, SelectSubjects},
    {IDM_SELECT_CHILDREN, SelectSubjectsAndChildren},
    {IDM_ZOOM_IN, ZoomIn},
    {IDM_ZOOM_OUT, ZoomOut},
    {IDM_FIND, OnFindBar<&FindBar::Toggle>},
    {IDM_FIND_CLOSE, OnFindBar<&FindBar::Close>},
    {IDM_FIND_NEXT, OnFindBar<&FindBar::Next>},
    {IDM_FIND_PREVIOUS, OnFindBar<&FindBar::Previous>},
    {IDM_FIND_SELECT_ALL, OnFindBar<&FindBar::SelectAllMatches>},
    {IDM_FIND_SELECT_CURRENT, SelectCurrentMatch},
};

}  // namespace

// Runs the handler of id and returns its result. An id without a row returns 0 and leaves the
// toolbar alone; as the handlers return 0 too, the result does not tell a caller whether a command
// was run.
LRESULT DispatchCommand(QuilloView& view, QuilloClient& client, int id, int notification, LPARAM lParam) {
    for (const CommandRow& row : COMMAND_ROWS) {
        if (row.id != id) continue;
        // Must come before the toolbar update, which could otherwise reset the button state that
        // the handler is about to read. The view is used again afterwards, so a handler may hide
        // it but must not destroy it.
        const LRESULT result = row.handler(Command{view, client, id, notification, lParam});
        // The commands change the client; the toolbar shows what they left.
        view.ShowClientStateOnToolbar();
        return result;
    }
    return 0;
}

}  // namespace quillo
