// The plug-in's published numbers and names: resource and command numbers shared by the
// resource script and the code, and what a host's automation needs to find and drive the
// view (window classes, the utility's class name, the page's buttons, the options sheet's
// controls, the marker of the view's dump). A command number is also the string number of
// its tool-tip text. Plain macros, so the resource compiler reads this file too.
#pragma once

// Names.
#define QUILLO_UTILITY_CLASS_NAME "QuilloUtil"
#define QUILLO_FRAME_CLASS_NAME "QuilloView"
#define QUILLO_CLIENT_CLASS_NAME "QuilloClient"
// Written by the "Test" command before the view's state as one line of JSON.
#define QUILLO_VIEW_JSON_MARKER "QUILLO_VIEW_JSON "
// Written after a view is closed and when the module is unloaded: the plug-in's live
// handles, node windows and undo records.
#define QUILLO_HANDLES_MARKER "QUILLO_HANDLES "
// Written for every error a procedure of the plug-in caught (base/CaughtErrors.h).
#define QUILLO_CAUGHT_MARKER "QUILLO_CAUGHT "
// The client window's private message (WM_USER + 3): the work left over from a burst of
// scene notifications (windows of deleted nodes handed over to the undo system or freed,
// the scroll bars brought up to date).
#define QUILLO_DEFERRED_MESSAGE 0x0403

// Strings.
#define IDS_LIB_DESCRIPTION 1
#define IDS_CATEGORY 2
#define IDS_CLASS_NAME 3
#define IDS_PARAMETERS 4

// Dialogs, menus, accelerators, icon.
#define IDD_UTILITY_PAGE 101
#define IDR_FRAME_MENU 102
#define IDD_TOOLBAR 130
#define IDR_ACCELERATORS 135
#define IDI_QUILLO 137
#define IDR_FILTER_POPUP 157
#define IDD_ABOUT 158

// Toolbar image strips and their masks.
#define IDB_STRIP_VIEW 279
#define IDB_STRIP_VIEW_MASK 280
#define IDB_STRIP_EDIT 103
#define IDB_STRIP_EDIT_MASK 104
#define IDB_STRIP_SELECT 118
#define IDB_STRIP_SELECT_MASK 117
#define IDB_STRIP_FILTER 153
#define IDB_STRIP_FILTER_MASK 155

// Context-menu item bitmaps and the About picture.
#define IDB_MENU_MOVE 139
#define IDB_MENU_ZOOM 140
#define IDB_MENU_UNHIDE 142
#define IDB_MENU_HIDE 148
#define IDB_ABOUT 159
#define IDB_MENU_UNLINK 281
#define IDB_MENU_PAN 282

// Cursors of the client window (what the pointer would do at its place).
#define IDCUR_LINK_SELECTED 112
#define IDCUR_LINK_TARGET 113
#define IDCUR_MOVE 114
#define IDCUR_LINK_REFUSED 115
#define IDCUR_ADD 132
#define IDCUR_ARROW 133
#define IDCUR_CROSS 134
#define IDCUR_PAN 190
#define IDCUR_ZOOM 191
#define IDCUR_REMOVE 315
#define IDCUR_LINE 316

// Controls.
#define IDC_SHOW 1001
#define IDC_HIDE 1002
#define IDC_CLOSE 1003
#define IDC_BUILD_DATE 1017
#define IDC_TOOLBAR 1026

// The options sheet: its pages, and the first button of each row of the "Auto Arrange"
// page (the row's buttons follow for the arrange codes 0 to 4; "Node Delete" has no
// button for 1).
#define IDD_OPTIONS_ARRANGE 136
#define IDD_OPTIONS_NAVIGATION 149
#define IDC_CREATE_ARRANGE_OFF 1008
#define IDC_ALWAYS_MOVE_CHILDREN 1013
#define IDC_LINK_ARRANGE_OFF 1020
#define IDC_DELETE_ARRANGE_OFF 1025
#define IDC_GROUP_ARRANGE_OFF 1030

// Commands.
#define IDM_TEST 40001
#define IDM_PAN 40002
#define IDM_LINK 40003
#define IDM_UNLINK 40004
#define IDM_MOVE 40005
#define IDM_SELECT 40006
#define IDM_TREE 40007
#define IDM_UNDO 40008
#define IDM_REDO 40009
#define IDM_HIDE 40010
#define IDM_PROPERTIES 40012
#define IDM_DETACH 40014
#define IDM_EXPLODE 40015
#define IDM_UNGROUP 40016
#define IDM_CLOSE_GROUP 40017
#define IDM_OPEN_GROUP 40018
#define IDM_UNFREEZE 40019
#define IDM_FREEZE 40020
#define IDM_CONTEXT_SELECT 40022
#define IDM_CONTEXT_UNLINK 40023
#define IDM_ZOOM 40024
#define IDM_UPDATE 40025
#define IDM_COLOUR_STANDARD 40026
#define IDM_COLOUR_OBJECT 40027
#define IDM_ARRANGE_HORIZONTAL 40028
#define IDM_ARRANGE_VERTICAL 40029
#define IDM_ARRANGE_ALTERNATE 40030
#define IDM_ZOOM_EXTENTS 40031
#define IDM_AUTO_ARRANGE 40032
#define IDM_REGION_MODE 40033
#define IDM_SYNC_SELECTION 40372
#define IDS_CROSSING_SELECTION 40373
#define IDM_COLLAPSE 40373
#define IDS_NO_SYNC_SELECTION 40374
#define IDM_UNHIDE 40374
#define IDM_SELECT_CHILDREN 40375
#define IDM_NAMED_SELECTIONS 40376
// "Select All" of the greyed "PopUp" menu of the resource shares that number.
#define IDM_POPUP_SELECT_ALL 40376
#define IDM_EXPAND 40377
#define IDM_GROUP 40378
#define IDM_DOUBLE_BUFFER 40379
#define IDM_TOGGLE_VIEW 40380
#define IDM_OPTIONS 40381
#define IDM_SELECT_NONE 40382
#define IDM_SELECT_ALL 40383
#define IDM_SELECT_INVERT 40384
#define IDM_SELECT_CAMERAS 40385
#define IDM_SELECT_LIGHTS 40386
#define IDM_SELECT_GEOMETRY 40387
#define IDM_SELECT_HELPERS 40388
#define IDM_SELECT_SHAPES 40389
#define IDM_SELECT_SPACE_WARPS 40390
#define IDM_COLOUR_MATERIAL 40394
#define IDM_MATERIAL_NAMES 40395
// The greyed "N&amed Selections" items of the menu resource (never chosen).
#define IDM_NAMED_SET_FIRST 40400
#define IDM_FILTER_GEOMETRY 40402
#define IDM_FILTER_SHAPES 40403
#define IDM_FILTER_LIGHTS 40404
#define IDM_FILTER_CAMERAS 40405
#define IDM_FILTER_HELPERS 40406
#define IDM_FILTER_SPACE_WARPS 40407
#define IDM_FILTER_ALL 40422
#define IDM_FILTER_NONE 40423
#define IDM_FILTER_ONLY 40424
#define IDM_FILTER_EXCEPT 40425
#define IDM_ABOUT 40427
#define IDM_HELP_CONTENTS 40428
#define IDM_NAMED_SET_LAST 40528

// Items appended to "N&amed Selections" for the host's sets: ids that no command uses,
// which the frame never dispatches.
#define IDM_NAMED_SET_ITEM_FIRST 41000
#define IDM_NAMED_SET_ITEM_LIMIT 41512

// Finding boxes by name and the keys a user reaches for (41600-41699). The find bar's
// commands: "Find..." (Ctrl+F) opens and closes the bar; the next and previous match (F3,
// Shift+F3); every match selected (Alt+Enter), the current one (Enter in the bar); the bar
// closed (Escape). Zooming in and out about the client's centre by one wheel notch (+, -).
#define IDM_FIND 41600
#define IDM_FIND_NEXT 41601
#define IDM_FIND_PREVIOUS 41602
#define IDM_FIND_SELECT_ALL 41603
#define IDM_FIND_SELECT_CURRENT 41604
#define IDM_FIND_CLOSE 41605
#define IDM_ZOOM_IN 41606
#define IDM_ZOOM_OUT 41607
// The find bar's controls: its text, what it says of the matches.
#define IDC_FIND_EDIT 41650
#define IDC_FIND_STATUS 41651
#define QUILLO_FIND_BAR_CLASS_NAME "QuilloFindBar"

// Commands added after the published ones: at the ends of "&View" and "S&ettings".
#define IDM_OVERVIEW 41700
#define IDM_EXPORT_PICTURE 41701
#define IDM_KEEP_FOLDS 41702

// The overview: a tool window owned by the frame.
#define QUILLO_OVERVIEW_CLASS_NAME "QuilloOverview"
// WM_COPYDATA to the frame with this dwData: write the picture to the path the data holds
// (UTF-8, with or without its terminating zero) as the file's extension (.svg, .png) asks,
// without a dialog. The message returns 1 when the file was written, 0 otherwise; the
// reason of a failure is traced after QUILLO_EXPORT_MARKER.
#define QUILLO_COPYDATA_EXPORT 0x51564558
#define QUILLO_EXPORT_MARKER "QUILLO_EXPORT "
