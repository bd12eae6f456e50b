// Case folding for finding names of any script: every character folds to one character (its
// simple case folding), so that texts differing only in case fold to the same text: "КУБ"
// and "куб", "ΣΊΣΥΦΟΣ" and "σίσυφος" (final sigma too), "K", "k" and the Kelvin sign.
// Texts are UTF-8; a byte that begins no well-formed sequence is kept as it is, so a
// folded text is found in another folded text exactly where the unfolded one would be
// found regardless of case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

char32_t FoldCase(char32_t c);
// Appends text, folded, to out.
void AppendFolded(std::string& out, std::string_view text);
std::string Folded(std::string_view text);

}  // namespace quillo
