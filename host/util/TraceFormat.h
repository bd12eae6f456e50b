// Quick formatting of debug traces: the handful of conversions the system's traces use,
// written without the C library's general machinery (which costs more than the rest of a
// trace). The text is the C library's, character for character.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace hostutil {

// Formats into out (size bytes, NUL-terminated) when format uses only %d %i %u %x %X %c %s
// %p and %%, each optionally with l or ll, and the text fits. Returns the length, or -1
// for anything else (flags, widths, precisions, other conversions, a null string, a text
// too long), which the caller then gives to vsnprintf.
int FormatTrace(char* out, std::size_t size, const char* format, va_list args);

}  // namespace hostutil
