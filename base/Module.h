// Module-wide handles of the plug-in: its instance handle (for every resource load) and
// the string loader with its single 256-character buffer.
#pragma once

#include <windows.h>

namespace quillo {

HINSTANCE ModuleInstance();
// Set by the DLL entry point; tests that link the plug-in's code into an executable set
// the executable's own handle (its resources are linked in too).
void SetModuleInstance(HINSTANCE instance);

// Loads string id into the module's buffer (each call overwrites the previous result);
// null when the module handle is unknown or the string does not exist.
const char* GetString(int id);

}  // namespace quillo
