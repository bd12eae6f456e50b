#include "base/CaseFold.h"

#include "base/Utf8.h"

#include <algorithm>
#include <iterator>

namespace quillo {
namespace {

struct FoldRun {
    char32_t first, last;
    int step;
    int delta;
};

constexpr FoldRun kRuns[] = {
#include "base/CaseFoldTable.inc"
};

}  // namespace

char32_t FoldCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const auto after = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                        [](char32_t v, const FoldRun& r) { return v < r.first; });
    if (after == std::begin(kRuns)) return c;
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
        const char32_t cp = DecodeUtf8(s + i, size - i, &n);
        if (n == 0) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        AppendUtf8(out, FoldCase(cp));
        i += n;
    }
}

std::string Folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendFolded(out, text);
    return out;
}

}  // namespace quillo
