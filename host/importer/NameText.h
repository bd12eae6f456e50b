// Names as the host takes them: valid UTF-8 without NUL characters, of bounded length.
#pragma once

#include <cstddef>
#include <string>

namespace sceneimport {

// Each maximal ill-formed UTF-8 subpart, and each NUL, becomes U+FFFD (as the host's own
// readers read such bytes); the result is cut at a character boundary to at most maxBytes.
std::string CleanName(const std::string& raw, size_t maxBytes);

}  // namespace sceneimport
