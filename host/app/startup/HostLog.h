// The host's log: its own lines, every DebugPrint text of the plug-ins and the core, and
// assert1 reports, written to the --log file; a tap hears DebugPrint too.
//
// A plug-in traces every scene notification, so a large scene's Select All brings hundreds
// of thousands of trace lines: they gather in a buffer of the log's own and go to the file
// in large writes, when the buffer is full, when the host is idle (Flush), with every line
// of the host's own (its lines are few and say what happened: scene loaded, saved, errors,
// timings), when the log closes and when the process crashes. The file holds whole lines only,
// each '\n'-terminated and at most kMaxLineBytes long with its '\n': a longer line is cut
// between two UTF-8 characters and ends with kCutMark.
//
// Lines may come from a second thread (a script's time limit): access is serialised.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace scenehost {

class HostLog {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr const char* kCutMark = " [... line cut]";

    HostLog() = default;
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;
    ~HostLog();

    // Opens (truncates) the log file; false when it cannot be created.
    bool Open(const std::string& path);
    // Writes what the buffer holds and closes the file.
    void Close();
    bool IsOpen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return file_ != nullptr;
    }

    // A line of the host's own, started on a line of its own; it reaches the file at once
    // with everything before it.
    void Line(const std::string& text);
    // A DebugPrint text, buffered as it is, then handed to the tap.
    void DebugText(const char* text);
    void Assertion(int line, const char* sourceName);
    // Writes the buffer to the file, ending a line left open (a text that goes on after
    // a flush goes on on a line of its own).
    void Flush();

    void SetTap(std::function<void(const std::string&)> tap);

    // Routes util's DebugPrint and assert1 reports here, and back to util's defaults.
    void InstallDiagnosticsSinks();
    void RemoveDiagnosticsSinks();

    // Makes this the log that an unhandled exception of the process is reported to before
    // the process goes down, and that caught faults are noted in, while it lives.
    void WatchForCrashes();
    // What the crash filter writes: the exception's code and address, then the buffer.
    // Never waits for a lock the crashed thread may hold.
    void ReportCrash(unsigned long code, const void* address);
    // A fault caught where nothing may unwind (a window procedure): noted in the watched
    // log, if any, and flushed; the program goes on.
    static void NoteCaughtFault(const std::string& where);

private:
    void Append(const char* text);  // NUL-terminated; mutex_ held, as in all below
    const char* CopyToLine(const char* text);
    void EndLine();
    void WriteOut();  // with no line open
    void FlushLocked();
    void CloseLocked();
    // While installed, DebugPrint is formatted only when a file or a tap takes it.
    void RouteDebugPrints();

    mutable std::mutex mutex_;  // over everything below but tap_ and sinksInstalled_
    std::FILE* file_ = nullptr;
    // Whole lines not yet written, then the line being written (from lineStart_ to size_).
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t lineStart_ = 0;
    // The open line went past kMaxLineBytes: the rest of it is dropped.
    bool lineCut_ = false;
    // A flush or a host line ended the open line: a '\n' that comes next would only end
    // it again.
    bool lineEndedEarly_ = false;
    std::function<void(const std::string&)> tap_;
    bool sinksInstalled_ = false;
};

}  // namespace scenehost
