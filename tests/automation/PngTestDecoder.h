// Reads back the PNG files the automation writes: chunks with their CRCs checked, the
// header, and the pixels of a stored-block zlib stream (which is all the encoder makes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace automationtest {

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
    bool crcMatches = false;
};

struct DecodedPng {
    bool signatureOk = false;
    std::vector<PngChunk> chunks;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, compression = -1, filter = -1, interlace = -1;
    bool zlibOk = false;                 // header, stored blocks and Adler-32 all check
    std::vector<uint32_t> pixels;        // 0x00RRGGBB, when zlibOk and every row filter is 0
    std::string error;

    uint32_t Pixel(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

DecodedPng DecodePng(const std::vector<uint8_t>& bytes);
DecodedPng DecodePngFile(const std::string& path);

}  // namespace automationtest
