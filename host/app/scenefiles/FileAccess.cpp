// Win32 file reading and atomic replacement.
#include "FileAccess.h"

#include "FileFault.h"
#include "hostutil/FileName.h"

#include <windows.h>
#include <algorithm>

namespace scenefiles {
namespace {

// Gives the system's text for an error code, or "error 5" and the like when there is none.
// Trailing line ends, blanks and full stops are cut, so "Access is denied.\r\n" fits at the end of
// a longer message. Around it, the file's code reads files by offset within a size measured once
// on opening, and replaces files by writing a temporary neighbour and renaming it over the target.
std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    DWORD n =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n && buffer ? std::string(buffer, n) : "error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

// Rounds down to whole MiB, which is exact for limits that are multiples of 1 MiB.
std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Closes a file handle on every path.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }
    // Returns whether closing worked, since a write can still fail at that point. The handle is
    // then marked invalid, so the destructor does not close it twice.
    bool Close() {
        bool ok = true;
        if (Valid()) ok = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// Sharing for reading only keeps others from opening the file for writing meanwhile, so the size
// taken on opening stays true.
HANDLE OpenForReading(const std::string& path) {
    return CreateFileW(hostutil::FileNameW(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Keeps the slash where the folder would change its meaning without it: "C:\a.scn" gives "C:\",
// because "C:" alone is the current folder of that drive. A bare file name gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return path.substr(0, 1);
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);  // "C:\"
    return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        // WriteFile counts in 32 bits, so the data goes out in pieces of at most 16 MiB; 40 MiB
        // takes pieces of 16, 16 and 8 when each is written in full.
        DWORD chunk = DWORD(std::min<size_t>(contents.size() - done, size_t(1) << 24));
        DWORD written = 0;
        // A write of zero bytes counts as failure; otherwise the loop would never end.
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool ReadExactly(HANDLE file, char* buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        DWORD chunk = DWORD(std::min<size_t>(length - done, size_t(1) << 24));
        DWORD got = 0;
        // Success with zero bytes means the end of the file, which here comes too early.
        if (!ReadFile(file, buffer + done, chunk, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

}  // namespace

// The size is checked before the buffer is allocated, so an oversized file costs no memory.
std::string ReadWholeFile(const std::string& path, size_t maxBytes) {
    BinaryFile file(path);
    if (file.Size() > maxBytes)
        throw FileFault("",
                        "the file is larger than " + MiB(maxBytes) + " (" + std::to_string(file.Size()) + " bytes)");
    return file.Read(0, size_t(file.Size()));
}

BinaryFile::BinaryFile(const std::string& path) : handle_(OpenForReading(path)) {
    if (handle_ == INVALID_HANDLE_VALUE)
        throw FileFault("", "cannot open the file: " + SystemErrorText(GetLastError()));
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) {
        // The destructor does not run when a constructor throws, so the handle is closed by hand,
        // after saving the code that CloseHandle could overwrite.
        DWORD code = GetLastError();
        CloseHandle(handle_);
        throw FileFault("", "cannot read the file: " + SystemErrorText(code));
    }
    size_ = uint64_t(size.QuadPart);
}

BinaryFile::~BinaryFile() { CloseHandle(handle_); }

std::string BinaryFile::Read(uint64_t offset, size_t length) {
    // Subtracting avoids the overflow that offset + length could have. With a size of 100 and
    // offset 90, a length of 20 fails because only 10 bytes remain.
    if (offset > size_ || length > size_ - offset) throw FileFault("", "unexpected end of the file");
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    std::string bytes(length, '\0');
    if (!SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) || !ReadExactly(handle_, &bytes[0], length))
        throw FileFault("", "cannot read the file: " + SystemErrorText(GetLastError()));
    return bytes;
}

// The target is untouched until the final rename, so a failure before it leaves the old contents
// in place. The reason pointer may be null.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason) {
    auto fail = [&](const std::string& what) {
        if (reason) *reason = what;
        return false;
    };
    const std::string folder = FolderOf(path);
    // Wide names: the ...A form of GetTempFileName hands back at most MAX_PATH bytes, fewer
    // characters than a folder's UTF-8 name may take.
    const std::wstring target = hostutil::FileNameW(path);
    wchar_t temporary[MAX_PATH + 16];
    // Passing 0 makes the call choose an unused name and create the file, which is why the later
    // failure paths delete it. It lies in the target's folder, so the move stays on one volume and
    // is a rename.
    if (!GetTempFileNameW(hostutil::FileNameW(folder).c_str(), L"scn", 0, temporary))
        return fail("cannot create a temporary file in \"" + folder + "\": " + SystemErrorText(GetLastError()));

    FileHandle file(CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Flushed before the rename, so the new name does not come to stand for data still waiting in
    // the cache.
    bool written = file.Valid() && WriteAll(file.Get(), contents) && FlushFileBuffers(file.Get());
    // Saved before Close and DeleteFileW can replace it.
    DWORD code = GetLastError();
    // Must be closed before the move, as the handle was opened without any sharing.
    bool closed = file.Close();
    if (!written || !closed) {
        DeleteFileW(temporary);
        return fail("cannot write a temporary file in \"" + folder + "\": " + SystemErrorText(code));
    }
    if (!MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
        DeleteFileW(temporary);
        return fail("cannot replace the file: " + SystemErrorText(code));
    }
    return true;
}

}  // namespace scenefiles
