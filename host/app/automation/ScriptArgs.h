// Reading command arguments: numbers, colours, node names. Each throws ScriptError
// naming the word it could not read.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace hostcore {
class HostNode;
}

namespace scenehost {
namespace automation {

int ParseInteger(const std::string& word, const char* what);
// RRGGBB in hexadecimal, as COLORREF 0x00BBGGRR.
COLORREF ParseColour(const std::string& word);
POINT ParsePoint(const std::string& x, const std::string& y);

hostcore::HostNode* NodeNamed(const std::string& name);
std::vector<hostcore::HostNode*> NodesNamed(const std::vector<std::string>& names);

// The words from first on, joined by blanks.
std::string JoinWords(const std::vector<std::string>& words, size_t first = 0);

}  // namespace automation
}  // namespace scenehost
