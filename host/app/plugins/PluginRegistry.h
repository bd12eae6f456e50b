// Loads the plug-in libraries of a folder (*.dll, *.dlu), asks each for its classes
// through the four exports and keeps the utility classes. A library that fails to load,
// lacks an export or answers nonsense is named in the log and let go.
#pragma once

#include "HostSdk.h"
#include <functional>
#include <string>
#include <vector>

namespace scenehost {

struct UtilityClass {
    std::string className;
    std::string category;
    std::string libraryPath;
    ClassDescriptor* descriptor = nullptr;
};

struct LoadedLibrary {
    std::string path;
    std::string description;
    ULONG version = 0;
    HMODULE module = nullptr;
};

class PluginRegistry {
public:
    using LogFn = std::function<void(const std::string&)>;

    explicit PluginRegistry(LogFn log) : log_(std::move(log)) {}
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;
    ~PluginRegistry();

    // Loads every library of the folder, in name order; returns how many were kept.
    int LoadFolder(const std::string& folder);
    // Loads one library; false (and logged) when it was skipped.
    bool LoadLibraryFile(const std::string& path);
    // Frees every library; only safe once no object of theirs is alive in the host.
    void UnloadAll();

    const std::vector<UtilityClass>& Utilities() const { return utilities_; }
    const UtilityClass* FindUtility(const std::string& className) const;
    const std::vector<LoadedLibrary>& Libraries() const { return libraries_; }

private:
    struct Exports;
    bool CollectClasses(const std::string& name, const Exports& exports, std::vector<UtilityClass>* found);
    bool Reject(const std::string& name, const std::string& why);

    LogFn log_;
    std::vector<LoadedLibrary> libraries_;
    std::vector<UtilityClass> utilities_;
};

}  // namespace scenehost
