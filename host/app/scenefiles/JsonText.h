// JSON text written directly, character for character as the JSON library's dump writes
// it (bytes that are not UTF-8 replaced), for the writers of files and dumps too large to
// build as the library's values first.
#pragma once

#include <string>

namespace scenefiles {

void AppendJsonString(std::string& out, const std::string& utf8);
void AppendJsonUnsigned(std::string& out, unsigned long long value);

}  // namespace scenefiles
