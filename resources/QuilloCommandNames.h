// The view's commands by the names scripts use for them ("command zoom-extents", "button
// select"): one table beside the ids, for the plug-in and for a host's automation. A name is
// the command's published label (its menu item or tool-tip) in lower case with hyphens,
// spelled right and told apart where two labels are alike ("context-select" is the
// context menu's "Select", "select" the toolbar's tool). One plain row per command, kept
// in the order of QuilloIds.h.
#pragma once

#include "QuilloIds.h"

#include <string_view>

namespace quillo {

struct CommandName {
    int id;
    const char* name;
};

inline constexpr CommandName COMMAND_NAMES[] = {
    {IDM_TEST, "test"},
    {IDM_PAN, "pan"},
    {IDM_LINK, "link"},
    {IDM_UNLINK, "unlink"},
    {IDM_MOVE, "move"},
    {IDM_SELECT, "select"},
    {IDM_TREE, "tree"},
    {IDM_UNDO, "undo"},
    {IDM_REDO, "redo"},
    {IDM_HIDE, "hide"},
    {IDM_PROPERTIES, "properties"},
    {IDM_DETACH, "detach"},
    {IDM_EXPLODE, "explode"},
    {IDM_UNGROUP, "ungroup"},
    {IDM_CLOSE_GROUP, "close-group"},
    {IDM_OPEN_GROUP, "open-group"},
    {IDM_UNFREEZE, "unfreeze"},
    {IDM_FREEZE, "freeze"},
    {IDM_CONTEXT_SELECT, "context-select"},
    {IDM_CONTEXT_UNLINK, "context-unlink"},
    {IDM_ZOOM, "zoom"},
    {IDM_UPDATE, "update"},
    {IDM_COLOUR_STANDARD, "standard-color"},
    {IDM_COLOUR_OBJECT, "object-color"},
    {IDM_ARRANGE_HORIZONTAL, "arrange-horizontal"},
    {IDM_ARRANGE_VERTICAL, "arrange-vertical"},
    {IDM_ARRANGE_ALTERNATE, "arrange-alternate"},
    {IDM_ZOOM_EXTENTS, "zoom-extents"},
    {IDM_AUTO_ARRANGE, "auto-arrange"},
    {IDM_REGION_MODE, "window-crossing"},
    {IDM_SYNC_SELECTION, "sync-selections"},
    {IDM_COLLAPSE, "collapse"},
    {IDM_UNHIDE, "unhide"},
    {IDM_SELECT_CHILDREN, "select-children"},
    {IDM_NAMED_SELECTIONS, "named-selections"},
    {IDM_EXPAND, "expand"},
    {IDM_GROUP, "group"},
    {IDM_DOUBLE_BUFFER, "double-buffer"},
    {IDM_TOGGLE_VIEW, "toggle-view"},
    {IDM_OPTIONS, "options"},
    {IDM_SELECT_NONE, "select-none"},
    {IDM_SELECT_ALL, "select-all"},
    {IDM_SELECT_INVERT, "select-invert"},
    {IDM_SELECT_CAMERAS, "select-cameras"},
    {IDM_SELECT_LIGHTS, "select-lights"},
    {IDM_SELECT_GEOMETRY, "select-geometry"},
    {IDM_SELECT_HELPERS, "select-helpers"},
    {IDM_SELECT_SHAPES, "select-shapes"},
    {IDM_SELECT_SPACE_WARPS, "select-space-warps"},
    {IDM_COLOUR_MATERIAL, "material-color"},
    {IDM_MATERIAL_NAMES, "show-material-names"},
    {IDM_FILTER_GEOMETRY, "show-geometry"},
    {IDM_FILTER_SHAPES, "show-shapes"},
    {IDM_FILTER_LIGHTS, "show-lights"},
    {IDM_FILTER_CAMERAS, "show-cameras"},
    {IDM_FILTER_HELPERS, "show-helper-objects"},
    {IDM_FILTER_SPACE_WARPS, "show-space-warps"},
    {IDM_FILTER_ALL, "filter-all"},
    {IDM_FILTER_NONE, "filter-none"},
    {IDM_FILTER_ONLY, "filter-only"},
    {IDM_FILTER_EXCEPT, "filter-except"},
    {IDM_ABOUT, "about"},
    {IDM_HELP_CONTENTS, "help-contents"},
    {IDM_FIND, "find"},
    {IDM_FIND_NEXT, "find-next"},
    {IDM_FIND_PREVIOUS, "find-previous"},
    {IDM_FIND_SELECT_ALL, "find-select-all"},
    {IDM_FIND_SELECT_CURRENT, "find-select-current"},
    {IDM_FIND_CLOSE, "find-close"},
    {IDM_ZOOM_IN, "zoom-in"},
    {IDM_ZOOM_OUT, "zoom-out"},
    {IDM_OVERVIEW, "overview"},
    {IDM_EXPORT_PICTURE, "export-picture"},
    {IDM_KEEP_FOLDS, "keep-folds"},
};

// The id of a command's name; 0 for a name of none.
constexpr int CommandIdNamed(std::string_view name) {
    for (const CommandName& c : COMMAND_NAMES)
        if (name == c.name) return c.id;
    return 0;
}

// The name of a command's id; null for an id without one.
constexpr const char* CommandNameOf(int id) {
    for (const CommandName& c : COMMAND_NAMES)
        if (c.id == id) return c.name;
    return nullptr;
}

namespace command_names_check {

// Every row's name is the first with its text and its id the first with its number, and
// a name is lower-case words joined by single hyphens.
constexpr bool WellFormed(std::string_view name) {
    if (name.empty() || name.front() == '-' || name.back() == '-') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        const bool letter = ch >= 'a' && ch <= 'z';
        if (!letter && !(ch == '-' && name[i - 1] != '-')) return false;
    }
    return true;
}

constexpr bool TableIsSound() {
    for (const CommandName& c : COMMAND_NAMES) {
        if (!WellFormed(c.name) || CommandIdNamed(c.name) != c.id) return false;
        if (std::string_view(CommandNameOf(c.id)) != c.name) return false;
    }
    return true;
}
static_assert(TableIsSound(), "a command name that is not lower-case-with-hyphens, or a name or id twice");

}  // namespace command_names_check

}  // namespace quillo
