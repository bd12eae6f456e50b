// PluginSettings: one DWORD value per setting under the plug-in's key.
#include "shell/PluginSettings.h"

#include <windows.h>

#include <cstdlib>

namespace quillo {
namespace {

constexpr const char* kDefaultKey = "Software\\Quillo View";
constexpr const char* kKeyVariable = "QUILLO_SETTINGS_KEY";
constexpr const char* kKeepFoldsValue = "Keep Folds";

// An open registry key, closed at the end of its scope.
class OpenKey {
public:
    // Asks only for the right its caller needs: creating allows setting values, opening allows
    // querying them. Reading therefore never makes a key that is not there.
    OpenKey(const std::string& path, bool create) {
        const LONG result = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                     nullptr, &key_, nullptr)
                                   : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key_);
        if (result != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Gives the fallback when the key or value is missing, or when the value is not a DWORD of full
// size; otherwise any number but 0 is true.
bool ReadFlag(const std::string& path, const char* name, bool fallback) {
    OpenKey key(path, false);
    if (!key.get()) return fallback;
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return fallback;
    return value != 0;
}

// Makes the key if need be. A failure is not reported to the caller.
void WriteFlag(const std::string& path, const char* name, bool on) {
    OpenKey key(path, true);
    if (!key.get()) return;
    const DWORD value = on ? 1 : 0;
    RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

PluginSettings::PluginSettings() {
    const char* chosen = std::getenv(kKeyVariable);
    // A variable that is set but empty counts as unset; otherwise the key would be an empty path.
    key_ = chosen && *chosen ? chosen : kDefaultKey;
}

// Reads the registry at each call and caches nothing, so a change made through another object with
// the same key is seen at once. Keep Folds is on until something turns it off.
bool PluginSettings::KeepFolds() const { return ReadFlag(key_, kKeepFoldsValue, true); }

void PluginSettings::SetKeepFolds(bool on) { WriteFlag(key_, kKeepFoldsValue, on); }

}  // namespace quillo
