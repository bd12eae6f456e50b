/*
 * Converts between UTF-8 bytes and code points one character at a time, keeping no state: the
 * decoder refuses malformed input, while the encoder relies on its caller for a valid code point.
 */
#include "base/Utf8.h"

namespace quillo {

char32_t DecodeUtf8(const unsigned char* s, size_t available, size_t* length) {
    const unsigned char c = s[0];
    size_t n = 0;
    char32_t cp = 0;
    // Bounds of the second byte, which settles what the lead byte leaves open: E0 80 would begin
    // an overlong form, ED A0 a surrogate.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    *length = 0;
    // The length is tested before s[1] is read, so a sequence cut short is not read past its end;
    // s[0] is read unchecked, so available must be at least 1.
    if (n == 0 || available < n || s[1] < low || s[1] > high) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    *length = n;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For U+00E9 the upper bits are 3 and the lower six 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace quillo
