// A small PNG encoder for snapshots: 8-bit RGB, no filtering, zlib stored (uncompressed)
// blocks with their Adler-32, and the CRC-32 of every chunk. No external library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scenehost {
namespace automation {

// A picture of 0x00RRGGBB pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

std::vector<uint8_t> EncodePng(const Image& image);
bool WritePngFile(const std::string& path, const Image& image, std::string* error);

}  // namespace automation
}  // namespace scenehost
