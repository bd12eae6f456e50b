// Wine keeps its choice of display driver in the user's registry; Windows has no such key.
#include "startup/Display.h"

#include <windows.h>
#include <cstring>

namespace scenehost {

bool HasDisplay() {
    char driver[64] = "";
    DWORD size = sizeof driver;
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Graphics", RRF_RT_REG_SZ, nullptr, driver,
                     &size) != ERROR_SUCCESS)
        return true;
    return _stricmp(driver, "null") != 0;
}

}  // namespace scenehost
