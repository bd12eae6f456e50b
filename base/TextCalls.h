// GDI's text calls for the host's char strings (labels: node and material names), which are
// in the process's ANSI code page, UTF-8 under the host's manifest. Under Wine GDI's ...A text
// calls convert through the code page of the font's charset instead (Windows-1252 for the
// labels' ANSI_CHARSET), which turns every other script into mojibake: a text outside ASCII
// goes to the wide call, converted as the process's code page reads it (what the ...A call
// would have drawn on Windows); plain ASCII, the same in every code page, keeps the ...A
// call. Characters the font lacks come from the face linked to it (tools/wine-prefix).
#pragma once

#include <windows.h>

#include <string>

namespace quillo {

bool IsAsciiText(const char* text, int length);
// The text as UTF-16, converted by the process's ANSI code page.
std::wstring WidenAnsiText(const char* text, int length);

// GetTextExtentPoint32 of the text in the DC's font; {0, 0} when the call fails.
SIZE TextExtent(HDC dc, const char* text, int length);
// TextOut of the text at (x, y) with the DC's alignment.
BOOL DrawTextAt(HDC dc, int x, int y, const char* text, int length);

}  // namespace quillo
