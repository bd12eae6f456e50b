// Bytes read piecewise by offset, for containers whose headers say where their parts are:
// a file (FileAccess.h), or a document already in memory.
#pragma once

#include "FileFault.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace scenefiles {

class ByteSource {
public:
    virtual uint64_t Size() const = 0;
    // Exactly length bytes from offset, or a FileFault.
    virtual std::string Read(uint64_t offset, size_t length) = 0;

protected:
    ~ByteSource() = default;
};

// Bytes held by the caller, which must outlive the source.
class BytesInMemory final : public ByteSource {
public:
    explicit BytesInMemory(std::string_view bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    std::string Read(uint64_t offset, size_t length) override {
        if (offset > bytes_.size() || length > bytes_.size() - offset) throw FileFault("", "unexpected end of the file");
        return std::string(bytes_.substr(static_cast<size_t>(offset), length));
    }

private:
    std::string_view bytes_;
};

}  // namespace scenefiles
