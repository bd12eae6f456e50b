// Errors caught at the plug-in's edges: a window, dialog, page or timer procedure lets
// nothing it throws unwind into the system. Each one caught is traced through DebugPrint
// (QUILLO_CAUGHT_MARKER, the procedure, the message it was handling and what was thrown)
// and counted, so that a test can prove that none happened.
#pragma once

#include <windows.h>

namespace quillo {

// How many errors the module has caught since it was loaded.
int CaughtErrors();

// Called from inside a catch block: traces and counts the exception being handled.
void NoteCaughtError(const char* procedure, UINT message) noexcept;

}  // namespace quillo
