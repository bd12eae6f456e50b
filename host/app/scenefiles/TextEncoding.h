// Names live in the host in the ANSI code page (the host's interfaces are the narrow
// ones); files hold UTF-8. Conversions both ways, with a pass-through for plain ASCII.
#pragma once

#include <string>

namespace scenefiles {

std::string HostTextToUtf8(const std::string& text);
// Characters the code page cannot hold become '?'. Expects valid UTF-8.
std::string Utf8ToHostText(const std::string& text);
std::string Utf8ToHostText(std::string&& text);  // plain ASCII is moved, not copied

}  // namespace scenefiles
