// GDI text calls on the host's strings: ASCII to the ...A calls, the rest to the wide ones.
#include "base/TextCalls.h"

namespace quillo {

// The cast is needed because char may be signed: byte 0xC3 would then compare as -61 and pass for
// ASCII.
bool IsAsciiText(const char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

std::wstring WidenAnsiText(const char* text, int length) {
    if (!text || length <= 0) return std::wstring();
    // The first call only asks for the size. With an explicit length the count includes no added
    // terminator, and a failed conversion gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], n);
    return wide;
}

SIZE TextExtent(HDC dc, const char* text, int length) {
    SIZE extent{0, 0};
    if (length < 0) length = 0;
    if (!text) text = "";
    if (IsAsciiText(text, length)) {
        if (!GetTextExtentPoint32A(dc, text, length, &extent)) return SIZE{0, 0};
        return extent;
    }
    const std::wstring wide = WidenAnsiText(text, length);
    // The count is in UTF-16 units, not bytes: under UTF-8, C3 A9 becomes one unit.
    if (!GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent)) return SIZE{0, 0};
    return extent;
}

BOOL DrawTextAt(HDC dc, int x, int y, const char* text, int length) {
    if (length < 0) length = 0;
    if (!text) text = "";
    // The same test as in TextExtent, so a text is drawn through the same kind of call that
    // measured it.
    if (IsAsciiText(text, length)) return TextOutA(dc, x, y, text, length);
    const std::wstring wide = WidenAnsiText(text, length);
    return TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace quillo
