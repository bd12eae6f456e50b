/*
 * Stores the instance handle that GetString needs before it can load anything.
 */
#include "base/Module.h"

namespace quillo {
namespace {

HINSTANCE moduleInstance = nullptr;
char stringBuffer[256];

}  // namespace

HINSTANCE ModuleInstance() { return moduleInstance; }
void SetModuleInstance(HINSTANCE instance) { moduleInstance = instance; }

const char* GetString(int id) {
    if (!moduleInstance) return nullptr;
    // Text beyond 255 characters is cut to leave room for the terminator.
    if (LoadStringA(moduleInstance, static_cast<UINT>(id), stringBuffer, sizeof stringBuffer) <= 0) return nullptr;
    return stringBuffer;
}

}  // namespace quillo
