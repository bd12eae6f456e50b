// PluginSettings: the few choices of the plug-in that outlive a view and the host's session
// (Keep Folds), kept per user in the registry under HKEY_CURRENT_USER\Software\Quillo View,
// or under the key QUILLO_SETTINGS_KEY names (relative to HKEY_CURRENT_USER) when that
// variable is set: a test run gives each test its own. A value that is missing or cannot
// be read is the default; one that cannot be written stays as it was.
#pragma once

#include <string>

namespace quillo {

class PluginSettings {
public:
    PluginSettings();

    bool KeepFolds() const;
    void SetKeepFolds(bool on);

    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

}  // namespace quillo
