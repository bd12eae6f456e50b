// UTF-8 as the host keeps every name: well-formed by the standard's table of byte
// sequences (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF), text that
// is not made so with U+FFFD, and cuts made only between characters. Header-only and free of
// Windows, so the Linux importer shares it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hostutil {

// U+FFFD REPLACEMENT CHARACTER.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

namespace utf8_detail {

// The bounds of a sequence's second byte given its lead (0 length: no lead byte).
struct Lead {
    size_t length;
    unsigned char low, high;
};

constexpr Lead LeadOf(unsigned char c) {
    if (c < 0x80) return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
    if (c == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

// How many bytes from s[0] (of available) begin a well-formed sequence: its length when it
// is whole, else the length of the maximal subpart that stops short of it (0 for a byte
// that can begin none). *whole tells which.
inline size_t Scan(const unsigned char* s, size_t available, bool* whole) {
    const Lead lead = LeadOf(s[0]);
    *whole = false;
    if (lead.length == 0) return 0;
    if (lead.length == 1) {
        *whole = true;
        return 1;
    }
    size_t n = 1;
    if (n < available && s[n] >= lead.low && s[n] <= lead.high) {
        for (++n; n < lead.length && n < available && s[n] >= 0x80 && s[n] <= 0xBF;) ++n;
    }
    *whole = n == lead.length;
    return n;
}

}  // namespace utf8_detail

// The length of the well-formed sequence that starts at text[at], or 0 when none does.
inline size_t Utf8SequenceLength(std::string_view text, size_t at) {
    bool whole = false;
    const size_t n = utf8_detail::Scan(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at,
                                       &whole);
    return whole ? n : 0;
}

// Where the first ill-formed byte is, or npos.
inline size_t FindInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

inline bool IsValidUtf8(std::string_view text) { return FindInvalidUtf8(text) == std::string_view::npos; }

// The text with every maximal ill-formed subpart (a byte that begins no sequence, or the
// start of one that breaks off) replaced by one U+FFFD, as the Unicode standard recommends
// and as browsers decode; well-formed text comes back unchanged.
inline std::string RepairUtf8(std::string_view text) {
    size_t bad = FindInvalidUtf8(text);
    if (bad == std::string_view::npos) return std::string(text);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::string out(text.substr(0, bad));
    for (size_t i = bad; i < text.size();) {
        bool whole = false;
        const size_t n = utf8_detail::Scan(s + i, text.size() - i, &whole);
        if (whole) {
            out.append(text, i, n);
            i += n;
        } else {
            out += kReplacementCharacter;
            i += n ? n : 1;
        }
    }
    return out;
}

// The longest start of text, at most maxBytes long, that ends between two characters.
inline std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // Back over the continuation bytes of the character the cut would split (at most three).
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = maxBytes;  // not UTF-8: a byte cut
    return text.substr(0, end);
}

}  // namespace hostutil
