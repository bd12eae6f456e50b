// UTF-8 checking by the standard's table of well-formed byte sequences.
#include "NameText.h"

namespace sceneimport {
namespace {

// Length of the well-formed sequence starting at s[i], or 0.
size_t SequenceLength(const unsigned char* s, size_t i, size_t length) {
    const unsigned char c = s[i];
    if (c >= 0x01 && c <= 0x7F) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (length - i < n) return 0;
    if (s[i + 1] < low || s[i + 1] > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if (s[i + k] < 0x80 || s[i + k] > 0xBF) return 0;
    return n;
}

}  // namespace

std::string CleanName(const std::string& raw, size_t maxBytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(raw.data());
    const size_t length = raw.size();
    std::string out;
    for (size_t i = 0; i < length;) {
        const size_t n = SequenceLength(s, i, length);
        if (out.size() + (n ? n : 1) > maxBytes) break;
        if (n == 0) {
            out += '?';
            ++i;
        } else {
            out.append(raw, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace sceneimport
