// Code page conversions through UTF-16.
#include "TextEncoding.h"

#include <windows.h>

namespace scenefiles {
namespace {

// Converts names between the host's ANSI code page and UTF-8 by widening to UTF-16 and narrowing
// again. Text of ASCII bytes alone, empty text included, is returned as it is, so the Windows
// conversion calls never see a length of zero from the functions here.
bool IsAscii(const std::string& text) {
    for (char c : text)
        if ((unsigned char)c >= 0x80) return false;
    return true;
}

std::wstring Widen(const std::string& text, UINT codePage) {
    // The first call only measures. As the length is given explicitly, no terminator is counted or
    // written; a result of 0 means failure and yields an empty string.
    int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), &wide[0], n);
    return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage) {
    int n = WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}

}  // namespace

std::string HostTextToUtf8(const std::string& text) {
    if (IsAscii(text)) return text;
    return Narrow(Widen(text, CP_ACP), CP_UTF8);
}

std::string Utf8ToHostText(const std::string& text) {
    if (IsAscii(text)) return text;
    return Narrow(Widen(text, CP_UTF8), CP_ACP);
}

std::string Utf8ToHostText(std::string&& text) {
    if (IsAscii(text)) return std::move(text);
    return Narrow(Widen(text, CP_UTF8), CP_ACP);
}

}  // namespace scenefiles
