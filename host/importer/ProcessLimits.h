// Bounds on one import, so that a broken or hostile file can neither hang the host's load
// nor exhaust the machine: elapsed and processor time, and address space. When time runs
// out the process answers with the given error document and exits.
#pragma once

#include <string>

namespace sceneimport {

void StartImportLimits(unsigned seconds, const std::string& timeoutAnswer);
// Called once the import is over, before the answer is written.
void EndImportLimits();

}  // namespace sceneimport
