// AtomicFile: the temporary file, buffered writes and the rename.
#include "base/AtomicFile.h"

namespace quillo {
namespace {

// A flush threshold, not a cap: Write appends first and checks afterwards, so one large call can
// take the buffer past 1 MiB.
constexpr size_t kBufferSize = 1 << 20;

}  // namespace

// Converts in two passes, the first only measuring. The length is passed explicitly, so no
// terminator is counted; empty text returns early because the API rejects a length of zero.
std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], n, nullptr, nullptr);
    return narrow;
}

std::string SystemErrorText(DWORD code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, hence the LocalFree below. Inserts are ignored because no arguments are passed.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = n && text ? std::string(text, n) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}

AtomicFile::AtomicFile(const std::string& path) : path_(WideFromUtf8(path)) {
    if (path_.empty()) {
        error_ = "no file name";
        return;
    }
    // The process id keeps two processes writing the same path apart: "a.txt" in process 1234 goes
    // through "a.txt.part1234".
    temporary_ = path_ + L".part" + std::to_wstring(GetCurrentProcessId());
    file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) Fail("cannot write the file");
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    CloseTemporary();
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
}

// Keeps only the first error. Call it straight after the failing call, before anything else can
// change GetLastError.
void AtomicFile::Fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + ": " + SystemErrorText(GetLastError());
}

void AtomicFile::CloseTemporary() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

void AtomicFile::Flush() {
    if (buffer_.empty() || !Good()) return;
    DWORD written = 0;
    if (!WriteFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr) ||
        written != buffer_.size())
        Fail("cannot write the file");
    buffer_.clear();
}

void AtomicFile::Write(const void* data, size_t size) {
    if (!Good()) return;
    buffer_.append(static_cast<const char*>(data), size);
    if (buffer_.size() >= kBufferSize) Flush();
}

// The order matters: buffered bytes are written and flushed to disk before the new name points at
// them, and the handle is closed before the rename because it was opened without sharing. On
// failure committed_ stays false, so the destructor deletes the temporary file.
bool AtomicFile::Commit() {
    Flush();
    if (Good() && !FlushFileBuffers(file_)) Fail("cannot write the file");
    CloseTemporary();
    if (Good() && !MoveFileExW(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING))
        Fail("cannot replace the file");
    if (!Good()) return false;
    committed_ = true;
    return true;
}

}  // namespace quillo
