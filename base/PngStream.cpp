// PngStream: chunks, the row filter and the deflate encoder.
#include "base/PngStream.h"

#include <cstring>

namespace quillo {
namespace {

constexpr size_t kWindow = 32768;
constexpr size_t kWindowMask = kWindow - 1;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 24;
constexpr int kHashBits = 15;
// Input is compressed in steps of this much; the history window stays behind.
constexpr size_t kStep = 1 << 20;
constexpr size_t kIdatSize = 1 << 18;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// For each byte value, the result of eight shifts through the reflected CRC-32 polynomial, so
// PngCrc32 can take a whole byte per step. The value 128 reaches 1 after seven shifts, and the
// eighth turns it into 0xEDB88320.
struct CrcTable {
    uint32_t entries[256];
    CrcTable() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The top 15 bits of the product index head_. Different triples can share a value, which is why
// Compress compares the bytes themselves.
uint32_t Hash(const uint8_t* p) {
    const uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// The XOR on entry undoes the one on return, so an earlier result passed as crc continues that
// checksum; Chunk uses this to cover type and data in two calls.
uint32_t PngCrc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const CrcTable table;
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table.entries[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- deflate

void Deflater::PutBits(uint32_t value, int count) {
    bits_ |= value << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        pending_.push_back(static_cast<uint8_t>(bits_));
        bits_ >>= 8;
        bitCount_ -= 8;
    }
}

// Reverses the code because PutBits sends the low bit first while Huffman codes go out high bit
// first: 'A' (65) has the code 0x71, 01110001, and is passed on as 0x8E, 10001110.
void Deflater::PutCode(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    PutBits(reversed, length);
}

// Also encodes the end mark (256) and the length symbols of PutMatch (257 to 285); the ranges are
// those of deflate's fixed code, with 7, 8 or 9 bits.
void Deflater::PutLiteral(int value) {
    if (value < 144)
        PutCode(0x30 + value, 8);
    else if (value < 256)
        PutCode(0x190 + value - 144, 9);
    else if (value < 280)
        PutCode(value - 256, 7);
    else
        PutCode(0xC0 + value - 280, 8);
}

// Takes the last base not above the value and sends the remainder as extra bits. Length 20 at
// distance 100: base 19 gives symbol 269 and a 1 in 2 bits, base 97 gives distance code 13 and a 3
// in 5 bits. A length below 3 or a distance below 1 would run off the tables.
void Deflater::PutMatch(int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    PutLiteral(257 + l);
    if (kLengthExtra[l]) PutBits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    PutCode(static_cast<uint32_t>(d), 5);
    if (kDistanceExtra[d]) PutBits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Without all, the bits of an unfinished byte wait in bits_ for the next call; padding them in
// mid-stream would corrupt the codes that follow.
void Deflater::FlushBytes(bool all) {
    if (all && bitCount_ > 0) {
        pending_.push_back(static_cast<uint8_t>(bits_));
        bits_ = 0;
        bitCount_ = 0;
    }
    if (!pending_.empty()) out_(pending_.data(), pending_.size());
    pending_.clear();
}

void Deflater::Feed(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        adlerA_ = (adlerA_ + data[i]) % 65521u;
        adlerB_ = (adlerB_ + adlerA_) % 65521u;
    }
    buffer_.insert(buffer_.end(), data, data + size);
    // Compress(false) stops kMaxMatch short of the end, so it must not run with less than that
    // waiting; the sum leaves it a full step to encode.
    if (base_ + buffer_.size() - next_ >= kStep + kMaxMatch) Compress(false);
}

void Deflater::Compress(bool final) {
    if (!started_) {
        started_ = true;
        head_.assign(size_t(1) << kHashBits, 0);
        prev_.assign(kWindow, 0);
        const uint8_t header[2] = {0x78, 0x01};
        out_(header, 2);
        PutBits(1, 1);  // the one and last block
        PutBits(1, 2);  // fixed Huffman codes
    }
    const size_t end = base_ + buffer_.size();
    // Without the rest of the input, a match is not looked for past what is here.
    const size_t stop = final ? end : end - kMaxMatch;
    auto at = [this](size_t pos) { return buffer_.data() + (pos - base_); };
    auto insert = [&](size_t pos) {
        // Hash reads three bytes, so the last two positions of the input so far are not entered;
        // that can only cost a match.
        if (pos + kMinMatch > end) return;
        const uint32_t h = Hash(at(pos));
        prev_[pos & kWindowMask] = head_[h];
        head_[h] = static_cast<uint32_t>(pos + 1);
    };
    while (next_ < stop) {
        int bestLength = 0;
        size_t bestDistance = 0;
        if (next_ + kMinMatch <= end) {
            const uint32_t h = Hash(at(next_));
            uint32_t candidate = head_[h];
            const size_t limit = end - next_ < size_t(kMaxMatch) ? end - next_ : size_t(kMaxMatch);
            for (int chain = 0; candidate && chain < kMaxChain; ++chain) {
                const size_t pos = candidate - 1;
                // Positions before base_ have left the buffer, and those beyond the window have no
                // distance code.
                if (pos >= next_ || next_ - pos > kWindow || pos < base_) break;
                const uint8_t* a = at(pos);
                const uint8_t* b = at(next_);
                // The comparison may run past next_ into the bytes being encoded: in a run of
                // zeros the position one back matches up to 258 bytes at distance 1, which a
                // decoder copies byte by byte.
                size_t n = 0;
                while (n < limit && a[n] == b[n]) ++n;
                if (static_cast<int>(n) > bestLength) {
                    bestLength = static_cast<int>(n);
                    bestDistance = next_ - pos;
                    if (n == limit) break;
                }
                const uint32_t earlier = prev_[pos & kWindowMask];
                if (earlier == 0 || earlier - 1 >= pos) break;
                candidate = earlier;
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(bestLength, static_cast<int>(bestDistance));
            // Every position the match covers is entered too, so later matches can begin inside
            // it.
            for (int i = 0; i < bestLength; ++i) insert(next_ + i);
            next_ += bestLength;
        } else {
            PutLiteral(*at(next_));
            insert(next_);
            ++next_;
        }
        if (pending_.size() >= kIdatSize) FlushBytes(false);
    }
    // Keep the window behind the next byte.
    const size_t keepFrom = next_ > kWindow ? next_ - kWindow : 0;
    // Positions are absolute, so dropping the front of the buffer moves only base_, and the
    // entries of head_ and prev_ need no change.
    if (keepFrom > base_) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(keepFrom - base_));
        base_ = keepFrom;
    }
    FlushBytes(false);
}

void Deflater::Finish() {
    // The order is fixed: Compress(true) writes the zlib header if no earlier step has, 256 closes
    // the single block, and the padding to a whole byte must precede the Adler-32.
    Compress(true);
    PutLiteral(256);
    FlushBytes(true);
    uint8_t adler[4] = {static_cast<uint8_t>(adlerB_ >> 8), static_cast<uint8_t>(adlerB_),
                        static_cast<uint8_t>(adlerA_ >> 8), static_cast<uint8_t>(adlerA_)};
    out_(adler, 4);
}

// ---------------------------------------------------------------- PNG

PngStream::PngStream(int width, int height, std::function<void(const uint8_t*, size_t)> sink)
    : width_(width), sink_(std::move(sink)), deflater_([this](const uint8_t* d, size_t n) { CompressedBytes(d, n); }) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink_(signature, sizeof signature);
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
    Chunk("IHDR", header.data(), header.size());
    row_.resize(1 + 3 * static_cast<size_t>(width));
}

void PngStream::AddRow(const uint32_t* pixels) {
    row_[0] = 1;  // Sub: each byte less the one a pixel to its left
    uint8_t left[3] = {0, 0, 0};
    for (int x = 0; x < width_; ++x) {
        const uint32_t p = pixels[x];
        const uint8_t rgb[3] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
        for (int c = 0; c < 3; ++c) {
            // The difference wraps modulo 256, as the decoder's addition does: 5 after 10 is
            // stored as 251. A row starting with two pixels of 0x102030 gives the bytes 10 20 30,
            // then 00 00 00.
            row_[1 + 3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>(rgb[c] - left[c]);
            left[c] = rgb[c];
        }
    }
    deflater_.Feed(row_.data(), row_.size());
}

void PngStream::Finish() {
    // This pushes the last compressed bytes into idat_, so it comes before the closing chunks; if
    // they just filled a chunk, idat_ is empty and no zero-length IDAT follows.
    deflater_.Finish();
    if (!idat_.empty()) Chunk("IDAT", idat_.data(), idat_.size());
    idat_.clear();
    Chunk("IEND", nullptr, 0);
}

// Called through the lambda that captured this in the constructor, so the object has to stay at
// one address while rows are added.
void PngStream::CompressedBytes(const uint8_t* data, size_t size) {
    idat_.insert(idat_.end(), data, data + size);
    if (idat_.size() >= kIdatSize) {
        Chunk("IDAT", idat_.data(), idat_.size());
        idat_.clear();
    }
}

void PngStream::Chunk(const char* type, const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    PutBigEndian(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    sink_(head.data(), head.size());
    if (size) sink_(data, size);
    // The CRC covers type and data but not the length field; IEND has no data, hence the size
    // tests.
    uint32_t crc = PngCrc32(reinterpret_cast<const uint8_t*>(type), 4);
    if (size) crc = PngCrc32(data, size, crc);
    std::vector<uint8_t> tail;
    PutBigEndian(tail, crc);
    sink_(tail.data(), tail.size());
}

}  // namespace quillo
