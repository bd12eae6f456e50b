// The one exception of the automation: a script line that cannot run. Thrown by command
// handlers, caught by the runner, which reports it with the file and line.
#pragma once

#include <stdexcept>
#include <string>

namespace scenehost {
namespace automation {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace automation
}  // namespace scenehost
