// Names as the host may take them: valid UTF-8 without NUL characters, of bounded length.
#pragma once

#include <cstddef>
#include <string>

namespace sceneimport {

// Each byte that does not start a well-formed UTF-8 sequence (and each NUL) becomes '?';
// the result is cut at a character boundary to at most maxBytes.
std::string CleanName(const std::string& raw, size_t maxBytes);

}  // namespace sceneimport
