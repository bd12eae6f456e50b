// Host-side control of the utility library's diagnostics: where DebugPrint text goes
// (the application's log) and who hears of assert1 reports (the log, and tests).
#pragma once

#include "HostExport.h"

using DebugPrintSink = void (*)(const char* text, void* context);
using AssertHandler = void (*)(int line, const char* sourceName, void* context);

// A null sink sends DebugPrint text to the system's debug channel.
UTIL_API void SetDebugPrintSink(DebugPrintSink sink, void* context);
// Until the next SetDebugPrintSink, DebugPrint returns at once: traces nobody reads cost
// no formatting (a host without a log writes a trace line per scene notification).
UTIL_API void DiscardDebugPrints();
UTIL_API void SetAssertHandler(AssertHandler handler, void* context);
// Number of assert1 reports since start (or since ResetAssertCount).
UTIL_API int AssertCount();
UTIL_API void ResetAssertCount();
