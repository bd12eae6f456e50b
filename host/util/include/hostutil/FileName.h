// A file name as the host's UTF-8 text, made ready for the ...W file functions (CreateFileW,
// _wfopen, GetTempFileNameW, MoveFileExW), which take paths of any length and script.
//
// A name from the root of the current drive ("/tmp/scenes/сцена.json", as a shell passes it)
// gets that drive in front, as Windows itself resolves it. Wine would otherwise take it for a
// Unix path and, once its UTF-8 form is a few hundred bytes long, open a shorter name instead,
// a file in a folder above, without failing. Messages keep naming the file as it was given.
#pragma once

#include "hostutil/WideText.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace hostutil {

inline bool IsSlash(char c) { return c == '/' || c == '\\'; }

// The drive of the current directory ("Z:"), or "" when it is not on a drive.
inline std::string CurrentDrive() {
    wchar_t current[MAX_PATH + 1] = {};
    const DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, current);
    if (n < 2 || n > MAX_PATH || current[1] != L':' || current[0] > 0x7F) return std::string();
    return std::string{static_cast<char>(current[0]), ':'};
}

// The name with the current drive in front when it starts at that drive's root.
inline std::string WithCurrentDrive(std::string_view utf8) {
    // "\\server\share" and "\\?\..." name no drive; "/x" and "\x" the current one.
    if (!utf8.empty() && IsSlash(utf8[0]) && (utf8.size() == 1 || !IsSlash(utf8[1])))
        return CurrentDrive() + std::string(utf8);
    return std::string(utf8);
}

inline std::wstring FileNameW(std::string_view utf8) { return WidenUtf8(WithCurrentDrive(utf8)); }

}  // namespace hostutil
