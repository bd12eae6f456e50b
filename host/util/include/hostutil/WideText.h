// The host's UTF-8 text as UTF-16, for the calls that take nothing else: the wide text calls
// of GDI (under this Wine GDI's ...A text calls read through the font's charset, not the
// process's UTF-8 code page), CreateProcessW, Wine's path conversion.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace hostutil {

inline std::wstring WidenUtf8(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

}  // namespace hostutil
