// Names made valid with the host's own UTF-8 rules.
#include "NameText.h"

#include "hostutil/Utf8.h"

namespace sceneimport {

std::string CleanName(const std::string& raw, size_t maxBytes) {
    std::string text = hostutil::RepairUtf8(raw);
    for (size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', nul))
        text.replace(nul, 1, hostutil::kReplacementCharacter);
    return std::string(hostutil::CutUtf8(text, maxBytes));
}

}  // namespace sceneimport
