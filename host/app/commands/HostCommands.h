// The host's command table: every menu item and host key with its id, menu, label and
// handler. The menu bar and the accelerator table are built from it, and WM_COMMAND
// from either goes through Run.
#pragma once

#include "commands/DisplayEdits.h"
#include "hostutil/Win32Handles.h"

#include <windows.h>
#include <functional>
#include <vector>

namespace scenehost {

class Application;

enum CommandId : UINT {
    IDM_FILE_NEW = 1001,
    IDM_FILE_OPEN,
    IDM_FILE_SAVE,
    IDM_FILE_SAVE_AS,
    IDM_FILE_IMPORT_GLTF,
    IDM_FILE_EXIT,
    IDM_EDIT_UNDO = 1101,
    IDM_EDIT_REDO,
    IDM_EDIT_DELETE,
    IDM_EDIT_RENAME,
    IDM_EDIT_SELECT_ALL,
    IDM_EDIT_SELECT_NONE,
    IDM_EDIT_HIDE,
    IDM_EDIT_UNHIDE,
    IDM_EDIT_FREEZE,
    IDM_EDIT_UNFREEZE,
    IDM_EDIT_LINK,
    IDM_EDIT_UNLINK,
    IDM_EDIT_PROPERTIES,
    IDM_EDIT_LOOK_AT,
    IDM_EDIT_MATERIAL_KEY,
    IDM_CREATE_GEOMETRY = 1201,
    IDM_CREATE_SHAPE,
    IDM_CREATE_LIGHT,
    IDM_CREATE_CAMERA,
    IDM_CREATE_HELPER,
    IDM_CREATE_SPACE_WARP,
    IDM_GROUP_GROUP = 1301,
    IDM_GROUP_UNGROUP,
    IDM_GROUP_OPEN,
    IDM_GROUP_CLOSE,
    IDM_GROUP_EXPLODE,
    IDM_SELECTION_CREATE_SET = 1401,
    IDM_SELECTION_DELETE_SET,
    // One item per named selection set follows in the Selection menu.
    IDM_SELECTION_SET_FIRST = 1500,
    IDM_SELECTION_SET_LAST = 1899,
    // Display: one item per hideable category, in the order of DisplayCategories().
    IDM_DISPLAY_HIDE_FIRST = 1901,
    IDM_DISPLAY_HIDE_LAST = 1907,
    IDM_TIME_START = 2001,
    IDM_TIME_PREVIOUS,
    IDM_TIME_NEXT,
    IDM_TIME_GO_TO,
};

class HostCommands {
public:
    explicit HostCommands(Application& app);

    hostutil::UniqueMenu BuildMenuBar() const;
    hostutil::UniqueAccelerators BuildAccelerators() const;
    // Runs a command; false for an id that is not one. While one runs (in a dialog's modal
    // loop, say) another waits for its end. A command that fails half-way is reported; its
    // edits are taken back with its hold, so the scene is as it was before it.
    bool Run(UINT id);
    // Brings the Edit menu's Undo and Redo labels and the Selection menu's set list up
    // to date before a menu opens.
    void RefreshMenu(HMENU menu) const;

private:
    struct Command {
        UINT id;
        const char* menu;  // top-level menu the item is on
        const char* label;
        const char* keyText;  // shown after a tab, "" when none
        BYTE keyFlags;        // accelerator: FVIRTKEY | FCONTROL ..., 0 when none
        WORD key;
        std::function<void()> handler;
        bool separatorBefore = false;
    };

    void RunNow(const Command& command);
    void ReportFailure(const Command& command, const char* why);
    void RefreshUndoItems(HMENU menu) const;
    void RefreshNamedSetItems(HMENU menu) const;
    void RefreshCategoryChecks(HMENU menu) const;
    void AddDisplayCommands();

    Application& app_;
    DisplayEdits display_;
    std::vector<Command> commands_;
    bool running_ = false;
    std::vector<UINT> waiting_;  // commands asked for while one ran, in order
};

}  // namespace scenehost
