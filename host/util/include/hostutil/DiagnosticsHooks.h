// Host-side control of the utility library's diagnostics: where DebugPrint text goes
// (the application's log) and who hears of assert1 reports (the log, and tests).
#pragma once

#include "HostExport.h"

using DebugPrintSink = void (*)(const char* text, void* context);
using AssertHandler = void (*)(int line, const char* sourceName, void* context);

UTIL_API void SetDebugPrintSink(DebugPrintSink sink, void* context);
UTIL_API void SetAssertHandler(AssertHandler handler, void* context);
// Number of assert1 reports since start (or since ResetAssertCount).
UTIL_API int AssertCount();
UTIL_API void ResetAssertCount();
