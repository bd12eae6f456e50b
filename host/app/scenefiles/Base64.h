// Standard base64 (RFC 4648 alphabet, '=' padding) for app-data blocks in scene files.
#pragma once

#include <optional>
#include <string>

namespace scenefiles {

std::string EncodeBase64(const std::string& bytes);

// The decoded bytes, or nothing when text is not canonical base64; errorAt then holds the
// offset of the first offending character.
std::optional<std::string> DecodeBase64(const std::string& text, size_t* errorAt);

}  // namespace scenefiles
