// Internal-error reports and debug traces of the host's utility library.
#pragma once

#include "HostExport.h"

// Reports an internal condition that must not occur (line and source name); processing goes on.
UTIL_API void assert1(int line, const char* sourceName);
// printf-style debug trace; carries no behaviour.
UTIL_API void DebugPrint(const char* format, ...);
