// AtomicFile: a file written whole or not at all. The bytes go to a temporary file beside
// the destination, which Commit renames over it; a file given up (an error, or no Commit)
// leaves nothing behind and the destination as it was. Paths are UTF-8.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace quillo {

class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once anything failed; Error() then says what, as a user reads it.
    bool Good() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void Write(const void* data, size_t size);
    bool Commit();

private:
    void Fail(const char* what);
    void Flush();
    void CloseTemporary();

    std::wstring path_;
    std::wstring temporary_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string buffer_;
    std::string error_;
    bool committed_ = false;
};

// The system's text for an error code, without its line break ("Access denied.").
std::string SystemErrorText(DWORD code);
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace quillo
