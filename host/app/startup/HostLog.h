// The host's log: its own lines, every DebugPrint text of the plug-ins and the core, and
// assert1 reports, written to the --log file as they come; a tap hears DebugPrint too.
// Lines may come from a second thread (a script's time limit): writes are serialised.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace scenehost {

class HostLog {
public:
    HostLog() = default;
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;
    ~HostLog();

    // Opens (truncates) the log file; false when it cannot be created.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return file_ != nullptr;
    }

    // A line of the host's own, started on a line of its own.
    void Line(const std::string& text);
    // A DebugPrint text, written as it is, then handed to the tap.
    void DebugText(const char* text);
    void Assertion(int line, const char* sourceName);

    void SetTap(std::function<void(const std::string&)> tap);

    // Routes util's DebugPrint and assert1 reports here, and back to util's defaults.
    void InstallDiagnosticsSinks();
    void RemoveDiagnosticsSinks();

private:
    void Write(const std::string& text);  // mutex_ held
    void CloseLocked();
    // While installed, DebugPrint is formatted only when a file or a tap takes it.
    void RouteDebugPrints();

    mutable std::mutex mutex_;  // over file_ and atLineStart_
    std::FILE* file_ = nullptr;
    bool atLineStart_ = true;
    std::function<void(const std::string&)> tap_;
    bool sinksInstalled_ = false;
};

}  // namespace scenehost
