// The binary glTF container: a 12-byte header (magic, version 2, total length), then
// chunks of {length, type, data}, the first one JSON. Only the headers and the JSON
// chunk are read.
#include "GltfImport.h"

#include "FileFault.h"
#include "Limits.h"

namespace scenefiles {
namespace {

// The four characters as LittleEndian32 reads them, first byte lowest: 'g' 0x67, 'l' 0x6C, 'T'
// 0x54 and 'F' 0x46 give 0x46546C67.
constexpr uint32_t kGlbMagic = 0x46546C67;   // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr int kMaxChunks = 64;

// Needs four bytes from at on and does not check for them. The unsigned char casts keep a byte of
// 0x80 or more from spreading its sign over the higher bytes.
uint32_t LittleEndian32(const std::string& bytes, size_t at) {
    return uint32_t((unsigned char)bytes[at]) | uint32_t((unsigned char)bytes[at + 1]) << 8 |
           uint32_t((unsigned char)bytes[at + 2]) << 16 | uint32_t((unsigned char)bytes[at + 3]) << 24;
}

std::string ChunkPlace(int index) { return "chunk " + std::to_string(index); }

}  // namespace

std::string ReadGlbJsonChunk(ByteSource& file) {
    if (file.Size() < 12) throw FileFault("header", "the file is shorter than the 12-byte header");
    const std::string header = file.Read(0, 12);
    if (LittleEndian32(header, 0) != kGlbMagic) throw FileFault("header", "not a binary glTF file (wrong magic)");
    const uint32_t version = LittleEndian32(header, 4);
    if (version == 1) throw FileFault("header", kGltf1Message);
    if (version != 2)
        throw FileFault("header", "container version " + std::to_string(version) + " is not supported (only 2)");
    // Widened to 64 bits so that adding chunk lengths to an offset below cannot wrap.
    const uint64_t length = LittleEndian32(header, 8);
    // From here on length stands for the file size, so a bound checked against it is also a bound
    // on what Read is asked for.
    if (length != file.Size())
        throw FileFault("header", "length " + std::to_string(length) + " does not match the file size " +
                                      std::to_string(file.Size()));

    std::string json;
    uint64_t offset = 12;
    int index = 0;
    // The checks in the body keep offset at or below length, so length - offset cannot underflow.
    for (; offset < length; ++index) {
        if (index >= kMaxChunks)
            throw FileFault(ChunkPlace(index), "more than " + std::to_string(kMaxChunks) + " chunks");
        if (length - offset < 8) throw FileFault(ChunkPlace(index), "truncated chunk header");
        const std::string chunkHeader = file.Read(offset, 8);
        const uint64_t chunkLength = LittleEndian32(chunkHeader, 0);
        const uint32_t type = LittleEndian32(chunkHeader, 4);
        // Compared by subtraction, after the check above made sure of 8 bytes: with length 100 and
        // offset 12, at most 80 bytes of data may follow.
        if (chunkLength > length - offset - 8)
            throw FileFault(ChunkPlace(index),
                            "length " + std::to_string(chunkLength) + " runs past the end of the file");
        if (index == 0) {
            if (type != kJsonChunk) throw FileFault(ChunkPlace(index), "the first chunk is not the JSON chunk");
            // Tested before the read, so an oversized chunk is refused before its data is loaded.
            if (chunkLength > kMaxGltfJsonBytes)
                throw FileFault(ChunkPlace(index),
                                "the JSON chunk is larger than " + std::to_string(kMaxGltfJsonBytes >> 20) + " MiB");
            json = file.Read(offset + 8, size_t(chunkLength));
        } else if (type == kJsonChunk) {
            throw FileFault(ChunkPlace(index), "a second JSON chunk");
        }
        // Chunks of other types are stepped over unread.
        offset += 8 + chunkLength;
    }
    // Only a file of exactly 12 bytes ends the loop with index 0.
    if (index == 0) throw FileFault(ChunkPlace(0), "missing: the file has no JSON chunk");
    if (json.empty()) throw FileFault(ChunkPlace(0), "the JSON chunk is empty");
    return json;
}

}  // namespace scenefiles
