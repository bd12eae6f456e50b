// The host's log file, its buffer and its diagnostics sinks.
#include "startup/HostLog.h"

#include "hostutil/DiagnosticsHooks.h"
#include "hostutil/Utf8.h"

#include <windows.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace scenehost {

namespace {

// Written out when this much has gathered: large writes, few system calls.
constexpr std::size_t kBufferBytes = 64 << 10;

std::atomic<HostLog*> g_watched{nullptr};
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

void DebugPrintToLog(const char* text, void* context) { static_cast<HostLog*>(context)->DebugText(text); }

void AssertToLog(int line, const char* sourceName, void* context) {
    static_cast<HostLog*>(context)->Assertion(line, sourceName);
}

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) {
    if (HostLog* log = g_watched.load()) {
        const EXCEPTION_RECORD* record = exception ? exception->ExceptionRecord : nullptr;
        log->ReportCrash(record ? record->ExceptionCode : 0, record ? record->ExceptionAddress : nullptr);
    }
    return g_previousFilter ? g_previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Whether any of the word's eight bytes is a '\n' or a NUL.
bool EndsLine(std::uint64_t word) {
    const std::uint64_t newlines = word ^ (kOnes * '\n');
    return (((word - kOnes) & ~word) | ((newlines - kOnes) & ~newlines)) & kHighs;
}

// The first '\n' or the terminating NUL of text, a word at a time where the C library's
// strlen and memchr go byte by byte. Aligned words never cross into a page the text does
// not reach.
const char* FindLineEnd(const char* p) {
    for (; reinterpret_cast<std::uintptr_t>(p) % sizeof(std::uint64_t) != 0; ++p)
        if (*p == '\n' || *p == '\0') return p;
    for (;; p += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (EndsLine(word)) break;
    }
    while (*p != '\n' && *p != '\0') ++p;
    return p;
}

}  // namespace

HostLog::~HostLog() {
    Close();
    HostLog* self = this;
    g_watched.compare_exchange_strong(self, nullptr);
}

bool HostLog::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    // The buffer is the log's own: the C library's would only copy it again.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.reset(new char[kBufferBytes + kMaxLineBytes]);
    size_ = 0;
    lineStart_ = 0;
    lineCut_ = false;
    // The first trace's leading '\n' would only make an empty first line.
    lineEndedEarly_ = true;
    RouteDebugPrints();
    return true;
}

void HostLog::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    CloseLocked();
}

void HostLog::CloseLocked() {
    if (file_) {
        FlushLocked();
        std::fclose(file_);
    }
    file_ = nullptr;
    buffer_.reset();
    RouteDebugPrints();
}

void HostLog::Append(const char* text) {
    for (;;) {
        if (lineEndedEarly_) {
            lineEndedEarly_ = false;
            if (*text == '\n') {
                ++text;
                continue;
            }
        }
        const char* end = lineCut_ ? FindLineEnd(text) : CopyToLine(text);
        if (*end == '\0') return;
        EndLine();
        text = end + 1;
    }
}

// Copies text into the open line up to its first '\n' or its end, and returns where it
// stopped; a line that reaches kMaxLineBytes is cut. Copied a word at a time, as
// FindLineEnd scans, since every trace of the plug-ins passes through here.
const char* HostLog::CopyToLine(const char* text) {
    char* out = buffer_.get() + size_;
    char* const limit = buffer_.get() + lineStart_ + (kMaxLineBytes - 1);
    const char* p = text;
    while (reinterpret_cast<std::uintptr_t>(p) % sizeof(std::uint64_t) != 0 && out < limit && *p != '\n' &&
           *p != '\0')
        *out++ = *p++;
    if (reinterpret_cast<std::uintptr_t>(p) % sizeof(std::uint64_t) == 0) {
        for (; out + sizeof(std::uint64_t) <= limit; out += sizeof(std::uint64_t), p += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (EndsLine(word)) break;
            std::memcpy(out, &word, sizeof word);
        }
    }
    while (out < limit && *p != '\n' && *p != '\0') *out++ = *p++;
    size_ = static_cast<std::size_t>(out - buffer_.get());
    if (*p == '\n' || *p == '\0') return p;
    lineCut_ = true;
    return FindLineEnd(p);
}

void HostLog::EndLine() {
    char* data = buffer_.get();
    if (lineCut_) {
        static const std::size_t markBytes = std::strlen(kCutMark);
        const std::string_view line(data + lineStart_, size_ - lineStart_);
        size_ = lineStart_ + hostutil::CutUtf8(line, kMaxLineBytes - 1 - markBytes).size();
        std::memcpy(data + size_, kCutMark, markBytes);
        size_ += markBytes;
        lineCut_ = false;
    }
    data[size_++] = '\n';
    lineStart_ = size_;
    lineEndedEarly_ = false;
    if (size_ >= kBufferBytes) WriteOut();
}

void HostLog::WriteOut() {
    std::fwrite(buffer_.get(), 1, size_, file_);
    size_ = 0;
    lineStart_ = 0;
}

void HostLog::FlushLocked() {
    if (!file_) return;
    if (size_ > lineStart_ || lineCut_) {
        EndLine();
        lineEndedEarly_ = true;
    }
    if (size_ > 0) WriteOut();
    std::fflush(file_);
}

void HostLog::Flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    FlushLocked();
}

void HostLog::Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    // A host line ends an open trace line; the trace's next text, which begins with the
    // '\n' that would have ended it, then starts the line after.
    if (size_ > lineStart_ || lineCut_) EndLine();
    lineEndedEarly_ = false;
    Append(("scenehost: " + text).c_str());
    EndLine();
    lineEndedEarly_ = true;
    FlushLocked();
}

void HostLog::DebugText(const char* text) {
    if (!text) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_) Append(text);
    }
    if (tap_) tap_(text);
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

void HostLog::WatchForCrashes() {
    if (g_watched.exchange(this) == nullptr) {
        LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(&ReportUnhandledException);
        if (previous != &ReportUnhandledException) g_previousFilter = previous;
    }
}

void HostLog::ReportCrash(unsigned long code, const void* address) {
    // The crashed thread may be this one, inside the log: then the buffer stays as it is.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !file_) return;
    if (size_ > lineStart_ || lineCut_) EndLine();
    char text[96];
    const int n = std::snprintf(text, sizeof text, "scenehost: crash: exception 0x%08lx at %p\n", code, address);
    lineEndedEarly_ = false;
    if (n > 0) Append(text);
    FlushLocked();
}

void HostLog::NoteCaughtFault(const std::string& where) {
    if (HostLog* log = g_watched.load()) log->Line("caught a fault in " + where + "; the host goes on");
}

}  // namespace scenehost
