// Reading documents with a size bound and writing them atomically: the new contents go
// to a temporary file in the target's folder, are flushed, and only then replace the
// target, so a failed save leaves the old file as it was.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <string>

namespace scenefiles {

// The whole file; throws FileFault (no place) when it cannot be read or is larger than maxBytes.
std::string ReadWholeFile(const std::string& path, size_t maxBytes);

// Part of a file, for containers read piecewise.
class BinaryFile final : public ByteSource {
public:
    explicit BinaryFile(const std::string& path);  // throws FileFault
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    uint64_t Size() const override { return size_; }
    std::string Read(uint64_t offset, size_t length) override;

private:
    void* handle_;
    uint64_t size_ = 0;
};

// Returns false with a reason (no file name) when the file could not be written or
// replaced; the old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason);

}  // namespace scenefiles
