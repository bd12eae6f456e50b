// PngStream: a PNG written row by row to a sink, never held whole: 8-bit RGB, each row
// filtered by its left neighbour (flat runs become zeros), deflated with the fixed Huffman
// codes and a greedy LZ77 over a 32 KB window, in IDAT chunks of bounded size. Enough to
// keep a picture of flat colours small; no library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillo {

uint32_t PngCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// The deflate stream of a zlib wrapper, fed in pieces.
class Deflater {
public:
    explicit Deflater(std::function<void(const uint8_t*, size_t)> out) : out_(std::move(out)) {}
    void Feed(const uint8_t* data, size_t size);
    // Compresses what is left, ends the stream and writes the Adler-32.
    void Finish();

private:
    void Compress(bool final);
    void PutBits(uint32_t value, int count);
    void PutCode(uint32_t code, int length);  // a Huffman code, most significant bit first
    void PutLiteral(int value);
    void PutMatch(int length, int distance);
    void FlushBytes(bool all);

    std::function<void(const uint8_t*, size_t)> out_;
    std::vector<uint8_t> buffer_;  // from base_: the history window, then what waits
    size_t base_ = 0;              // absolute position of buffer_[0]
    size_t next_ = 0;              // absolute position of the next byte to encode
    std::vector<uint32_t> head_;   // hash of 3 bytes -> absolute position + 1
    std::vector<uint32_t> prev_;   // position & mask -> earlier position + 1 with that hash
    uint32_t adlerA_ = 1, adlerB_ = 0;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::vector<uint8_t> pending_;
    bool started_ = false;
};

class PngStream {
public:
    // sink receives the file's bytes in order.
    PngStream(int width, int height, std::function<void(const uint8_t*, size_t)> sink);
    // One row of width pixels, 0x00RRGGBB each (a 32-bit DIB's BGRA in memory).
    void AddRow(const uint32_t* pixels);
    // After the last row.
    void Finish();

private:
    void Chunk(const char* type, const uint8_t* data, size_t size);
    void CompressedBytes(const uint8_t* data, size_t size);

    int width_;
    std::function<void(const uint8_t*, size_t)> sink_;
    std::vector<uint8_t> row_;
    std::vector<uint8_t> idat_;
    Deflater deflater_;
};

}  // namespace quillo
