// The host's text conversions for the native build: there the host's code page is UTF-8
// (as a Windows host set to code page 65001 has it), so valid UTF-8 passes unchanged.
#include "TextEncoding.h"

namespace scenefiles {

std::string HostTextToUtf8(const std::string& text) { return text; }
std::string Utf8ToHostText(const std::string& text) { return text; }
std::string Utf8ToHostText(std::string&& text) { return std::move(text); }

}  // namespace scenefiles
