#include "base/Module.h"

namespace quillo {
namespace {

HINSTANCE moduleInstance = nullptr;
// The longest string of the table, with room to spare.
constexpr int kStringCapacity = 256;

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance; }
void SetModuleInstance(HINSTANCE instance) { moduleInstance = instance; }

std::optional<std::string> GetString(int id) {
    if (!moduleInstance) return std::nullopt;
    char text[kStringCapacity];
    const int length = LoadStringA(moduleInstance, static_cast<UINT>(id), text, kStringCapacity);
    if (length <= 0) return std::nullopt;
    return std::string(text, static_cast<size_t>(length));
}

}  // namespace quillo
