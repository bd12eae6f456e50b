// The utility panel of the host: begins and ends the editing of one utility at a time,
// and is the UtilityPanel the utility is given.
#pragma once

#include "HostSdk.h"

#include <functional>
#include <string>

namespace scenehost {

class CommandPanel;
class PluginRegistry;

class UtilityHost : public UtilityPanel {
public:
    using LogFn = std::function<void(const std::string&)>;

    UtilityHost(PluginRegistry& plugins, CommandPanel& panel, LogFn log)
        : plugins_(plugins), panel_(panel), log_(std::move(log)) {}
    UtilityHost(const UtilityHost&) = delete;
    UtilityHost& operator=(const UtilityHost&) = delete;
    ~UtilityHost() override = default;

    // Told after a utility was opened or closed (the status bar shows the open one).
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // Ends the open utility first; opening the open one again changes nothing.
    bool Open(const std::string& className);
    void Close();
    const std::string& OpenName() const { return openName_; }
    HWND Page() const;

    // UtilityPanel: a utility asking to be closed, maybe from inside its own page.
    void CloseUtility() override;

private:
    PluginRegistry& plugins_;
    CommandPanel& panel_;
    LogFn log_;
    std::function<void()> changed_;
    UtilityObject* object_ = nullptr;
    std::string openName_;
};

}  // namespace scenehost
