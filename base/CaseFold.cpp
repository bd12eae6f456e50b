/*
 * Folds UTF-8 text character by character so that strings can be matched regardless of case.
 * AppendFolded handles ASCII on a short path and sends other bytes through Decode, FoldCase and
 * Encode. FoldCase finds the character in a constant table of runs, so nothing here keeps state
 * between calls.
 */
#include "base/CaseFold.h"

#include <algorithm>
#include <iterator>

namespace quillo {
namespace {

// The characters first, first + step and so on up to last fold by adding delta: with first 0x100,
// step 2 and delta 1, 0x100 becomes 0x101 while 0x101 stays. Runs must be sorted by first and must
// not overlap, or the binary search in FoldCase picks the wrong one.
struct FoldRun {
    char32_t first, last;
    int step;
    int delta;
};

constexpr FoldRun kRuns[] = {
#include "base/CaseFoldTable.inc"
};

// The well-formed sequence at s (of available bytes), its length in *length; 0 when none
// begins there.
char32_t Decode(const unsigned char* s, size_t available, size_t* length) {
    const unsigned char c = s[0];
    size_t n = 0;
    char32_t cp = 0;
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
    // The length is tested before s[1] is read, so a sequence cut off by the end of the text is
    // refused without reading past it.
    if (n == 0 || available < n || s[1] < low || s[1] > high) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    *length = n;
    return cp;
}

void Encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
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

}  // namespace

char32_t FoldCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const auto after = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                        [](char32_t v, const FoldRun& r) { return v < r.first; });
    if (after == std::begin(kRuns)) return c;
    // The last run starting at or before c is the only one that can hold it.
    const FoldRun& run = *(after - 1);
    if (c > run.last || (c - run.first) % static_cast<char32_t>(run.step) != 0) return c;
    return static_cast<char32_t>(static_cast<long>(c) + run.delta);
}

void AppendFolded(std::string& out, std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        size_t n = 0;
        const char32_t cp = Decode(s + i, size - i, &n);
        if (n == 0) {
            // Advancing by a single byte lets decoding pick up again at the next lead byte.
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        Encode(out, FoldCase(cp));
        i += n;
    }
}

std::string Folded(std::string_view text) {
    std::string out;
    // An estimate only: folding can change the length, as when the Kelvin sign's three bytes
    // become the single byte of "k".
    out.reserve(text.size());
    AppendFolded(out, text);
    return out;
}

}  // namespace quillo
