// The host's log file and its diagnostics sinks.
#include "startup/HostLog.h"

#include "hostutil/DiagnosticsHooks.h"

namespace scenehost {

namespace {

void DebugPrintToLog(const char* text, void* context) { static_cast<HostLog*>(context)->DebugText(text); }

void AssertToLog(int line, const char* sourceName, void* context) {
    static_cast<HostLog*>(context)->Assertion(line, sourceName);
}

}  // namespace

HostLog::~HostLog() { Close(); }

bool HostLog::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
    file_ = std::fopen(path.c_str(), "wb");
    atLineStart_ = true;
    RouteDebugPrints();
    return file_ != nullptr;
}

void HostLog::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
}

void HostLog::CloseLocked() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    RouteDebugPrints();
}

void HostLog::Write(const std::string& text) {
    if (!file_ || text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    // Flushed per write: a plug-in fault must not take the lines that led to it along.
    std::fflush(file_);
    atLineStart_ = text.back() == '\n';
}

void HostLog::Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string line = atLineStart_ ? std::string() : std::string("\n");
    line += "scenehost: " + text + "\n";
    Write(line);
}

void HostLog::DebugText(const char* text) {
    if (!text) return;
    std::string s(text);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Write(s);
    }
    if (tap_) tap_(s);
}

void HostLog::Assertion(int line, const char* sourceName) {
    Line("assert1 " + std::string(sourceName ? sourceName : "?") + " line " + std::to_string(line));
}

void HostLog::SetTap(std::function<void(const std::string&)> tap) {
    tap_ = std::move(tap);
    RouteDebugPrints();
}

void HostLog::RouteDebugPrints() {
    if (!sinksInstalled_) return;
    if (file_ || tap_)
        SetDebugPrintSink(&DebugPrintToLog, this);
    else
        DiscardDebugPrints();
}

void HostLog::InstallDiagnosticsSinks() {
    sinksInstalled_ = true;
    RouteDebugPrints();
    SetAssertHandler(&AssertToLog, this);
}

void HostLog::RemoveDiagnosticsSinks() {
    sinksInstalled_ = false;
    SetDebugPrintSink(nullptr, nullptr);
    SetAssertHandler(nullptr, nullptr);
}

}  // namespace scenehost
