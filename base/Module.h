// Module-wide handles of the plug-in: its instance handle (for every resource load) and
// the string loader.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quillo {

HINSTANCE ModuleInstance();
// Set by the DLL entry point; tests that link the plug-in's code into an executable set
// the executable's own handle (its resources are linked in too).
void SetModuleInstance(HINSTANCE instance);

// String id of the module's string table, as a string of the caller's own (a pointer into
// it stays good until the caller lets it go); nothing when the module handle is unknown
// or the string does not exist.
std::optional<std::string> GetString(int id);

}  // namespace quillo
