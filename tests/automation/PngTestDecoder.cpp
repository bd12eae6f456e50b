// A PNG reader for stored-block streams only, written independently of the encoder's
// code paths (bit-level block headers, byte-wise checks).
#include "PngTestDecoder.h"

#include "AutomationFixture.h"

namespace automationtest {

namespace {

// A PNG is taken apart and checked on the way to plain 0xRRGGBB pixels. DecodePng walks the
// chunks, joins the IDAT data and passes it to Inflate, then unpacks the rows. On failure it
// returns what it has so far, so the filled fields show how far decoding got. A wrong chunk CRC is
// only noted on that chunk and does not stop the work.
uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Works bit by bit without a table: 0 - (crc & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied only when a one is shifted out.
uint32_t ReferenceCrc(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

bool Inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>* out, std::string* error) {
    // Two header bytes and four of checksum make the minimum of 6. The low nibble 8 means deflate,
    // and the header read as one number must divide by 31: 0x7801 is 30721, or 31 * 991.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) {
        *error = "bad zlib header";
        return false;
    }
    size_t pos = 2;
    for (;;) {
        if (pos + 5 > z.size()) {
            *error = "truncated block";
            return false;
        }
        const uint8_t header = z[pos];
        // Bit 0 marks the last block and bits 1 and 2 hold the type, 0 for stored. A stored block
        // ends on a byte boundary, so the next header is again a whole byte.
        if (((header >> 1) & 3) != 0) {
            *error = "not a stored block";
            return false;
        }
        const uint16_t len = uint16_t(z[pos + 1] | (z[pos + 2] << 8));
        const uint16_t nlen = uint16_t(z[pos + 3] | (z[pos + 4] << 8));
        // NLEN is the complement of LEN: a length of 0x0005 needs 0xFFFA.
        if (uint16_t(~len) != nlen) {
            *error = "LEN and NLEN disagree";
            return false;
        }
        pos += 5;
        if (pos + len > z.size()) {
            *error = "block runs past the data";
            return false;
        }
        out->insert(out->end(), z.begin() + pos, z.begin() + pos + len);
        pos += len;
        if (header & 1)
            break;
    }
    if (pos + 4 != z.size()) {
        *error = "bytes after the stream";
        return false;
    }
    // The sum covers everything in out, so the caller must pass it empty. A single byte 97 gives a
    // = 98 and b = 98, so 0x00620062.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : *out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (((b << 16) | a) != BigEndian(&z[pos])) {
        *error = "Adler-32 mismatch";
        return false;
    }
    return true;
}

}  // namespace

DecodedPng DecodePng(const std::vector<uint8_t>& bytes) {
    DecodedPng png;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.signatureOk = bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
    size_t pos = 8;
    std::vector<uint8_t> idat;
    while (png.signatureOk && pos + 12 <= bytes.size()) {
        const uint32_t length = BigEndian(&bytes[pos]);
        if (pos + 12 + length > bytes.size()) {
            png.error = "chunk runs past the file";
            return png;
        }
        PngChunk chunk;
        chunk.type.assign(bytes.begin() + pos + 4, bytes.begin() + pos + 8);
        chunk.data.assign(bytes.begin() + pos + 8, bytes.begin() + pos + 8 + length);
        // The CRC covers type and data but not the length. For an IHDR at 8 that is bytes 12 to
        // 28, with the CRC at 29.
        std::vector<uint8_t> covered(bytes.begin() + pos + 4, bytes.begin() + pos + 8 + length);
        chunk.crcMatches = ReferenceCrc(covered) == BigEndian(&bytes[pos + 8 + length]);
        if (chunk.type == "IDAT")
            idat.insert(idat.end(), chunk.data.begin(), chunk.data.end());
        png.chunks.push_back(chunk);
        pos += 12 + length;
    }
    // A bad signature ends here too, as the loop then collects no chunks.
    if (png.chunks.empty() || png.chunks[0].type != "IHDR" || png.chunks[0].data.size() != 13) {
        png.error = "no IHDR first";
        return png;
    }
    const auto& h = png.chunks[0].data;
    png.width = BigEndian(&h[0]);
    png.height = BigEndian(&h[4]);
    png.bitDepth = h[8];
    png.colourType = h[9];
    png.compression = h[10];
    png.filter = h[11];
    png.interlace = h[12];
    std::vector<uint8_t> raw;
    png.zlibOk = Inflate(idat, &raw, &png.error);
    // Each row has a filter byte before its pixels, so a width of 2 takes 7 bytes.
    const size_t stride = 1 + 3 * size_t(png.width);
    // If only the format or the size differs, error stays empty; callers can tell from the missing
    // pixels.
    if (!png.zlibOk || png.colourType != 2 || png.bitDepth != 8 || raw.size() != stride * png.height)
        return png;
    for (uint32_t y = 0; y < png.height; ++y) {
        const uint8_t* row = &raw[y * stride];
        if (row[0] != 0) {
            png.error = "row filter is not 0";
            png.pixels.clear();
            return png;
        }
        for (uint32_t x = 0; x < png.width; ++x)
            png.pixels.push_back((uint32_t(row[1 + 3 * x]) << 16) | (uint32_t(row[2 + 3 * x]) << 8) | row[3 + 3 * x]);
    }
    return png;
}

DecodedPng DecodePngFile(const std::string& path) {
    const std::string text = ReadFile(path);
    return DecodePng(std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace automationtest
