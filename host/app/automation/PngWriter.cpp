// PNG encoding: signature, IHDR, one IDAT holding a stored-block zlib stream, IEND.
#include "PngWriter.h"

#include "hostutil/FileName.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace scenehost {
namespace automation {

namespace {

// One remainder per byte value for the reflected CRC-32 polynomial, built on the first call and
// kept. Entry 128, for example, shifts down to 1 in seven steps, and the eighth makes it
// 0xEDB88320.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The length counts the data alone, while the CRC covers the four type letters and the data but
// not the length. Hence typeStart is noted after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

// Each row is a filter byte (0, none) followed by R, G, B.
std::vector<uint8_t> RawScanlines(const Image& image) {
    std::vector<uint8_t> raw;
    // A 2 by 2 picture takes 2 * (1 + 3 * 2) = 14 bytes. The pixels must hold width * height
    // entries, which WritePngFile checks before encoding.
    raw.reserve(static_cast<size_t>(image.height) * (1 + 3 * static_cast<size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            raw.push_back(static_cast<uint8_t>(row[x] >> 16));
            raw.push_back(static_cast<uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<uint8_t>(row[x]));
        }
    }
    return raw;
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    constexpr size_t kMaxBlock = 65535;
    std::vector<uint8_t> z;
    // Five bytes of header per full block, and 16 more for the last block's header, the two stream
    // bytes and the checksum.
    z.reserve(raw.size() + raw.size() / kMaxBlock * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // no dictionary, fastest; 0x7801 is a multiple of 31
    size_t offset = 0;
    // The body runs at least once, so empty input still gets the one final block a deflate stream
    // needs. 70000 bytes make two blocks: 65535 with the last flag 0, then 4465 with it 1.
    do {
        const size_t length = std::min(kMaxBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, then its complement the same way: 4465 is 0x1171 and
        // gives 71 11 8E EE. The checksum after the blocks is big-endian and covers the raw bytes,
        // not the block headers.
        z.push_back(static_cast<uint8_t>(length));
        z.push_back(static_cast<uint8_t>(length >> 8));
        z.push_back(static_cast<uint8_t>(~length));
        z.push_back(static_cast<uint8_t>(~length >> 8));
        z.insert(z.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    PutBigEndian32(z, Adler32(raw.data(), raw.size()));
    return z;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    // Inverting on entry and again on return lets a caller pass an earlier result as crc to carry
    // on over further data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at every byte keeps both sums below 65521, so neither addition can overflow.
        // For the single byte 97 from the default start of 1, both sums are 98 and the result is
        // 0x00620062.
        a = (a + data[i]) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> png(kSignature, kSignature + 8);

    std::vector<uint8_t> header;
    PutBigEndian32(header, static_cast<uint32_t>(image.width));
    PutBigEndian32(header, static_cast<uint32_t>(image.height));
    header.push_back(8);  // bit depth
    header.push_back(2);  // colour type: RGB
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(RawScanlines(image)));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const std::string& path, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        if (error)
            *error = "the picture is empty";
        return false;
    }
    const std::vector<uint8_t> png = EncodePng(image);
    std::FILE* out = _wfopen(hostutil::FileNameW(path).c_str(), L"wb");
    const bool written = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // fclose is tested first so that an opened file is closed even after a short write, and so
    // that an error in flushing the last bytes counts as a failure too.
    if ((out && std::fclose(out) != 0) || !written) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace automation
}  // namespace scenehost
