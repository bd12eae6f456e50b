// The PNG encoder, read back by an independent decoder: signature, header, chunk CRCs,
// stored blocks (one and several), Adler-32, pixels.
#include "PngTestDecoder.h"
#include "PngWriter.h"

#include <gtest/gtest.h>

using namespace scenehost::automation;
using automationtest::DecodePng;

namespace {

// Encodes generated pictures to PNG bytes and compares what a separate decoder makes of them with
// the source pixels, so a mistake in the encoder cannot cancel itself out on reading. Gradient
// stores pixels row by row as 0x00RRGGBB, taking red from x, green from y and blue from their xor,
// so swapped axes or channels show up. Pixel (1, 2), for example, gets 7, 26 and 3, which is
// 0x071A03.
Image Gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 13) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF));
    return image;
}

TEST(PngWriter, ChecksumsMatchKnownValues) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(Crc32(bytes, text.size()), 0xCBF43926u);
    EXPECT_EQ(Adler32(bytes, text.size()), 0x091E01DEu);
    // No bytes leave each checksum at its starting result: 0 for the CRC, and 1 for Adler-32,
    // whose low sum starts at one.
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

TEST(PngWriter, SmallPictureReadsBack) {
    const Image image = Gradient(5, 3);
    const auto png = DecodePng(EncodePng(image));
    ASSERT_TRUE(png.signatureOk);
    // Asserted, not expected, because the lines below index the chunks.
    ASSERT_EQ(png.chunks.size(), 3u);
    EXPECT_EQ(png.chunks[0].type, "IHDR");
    EXPECT_EQ(png.chunks[1].type, "IDAT");
    EXPECT_EQ(png.chunks[2].type, "IEND");
    for (const auto& chunk : png.chunks)
        EXPECT_TRUE(chunk.crcMatches) << chunk.type;
    EXPECT_EQ(png.width, 5u);
    EXPECT_EQ(png.height, 3u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2);
    EXPECT_EQ(png.compression, 0);
    EXPECT_EQ(png.filter, 0);
    EXPECT_EQ(png.interlace, 0);
    ASSERT_TRUE(png.zlibOk) << png.error;
    EXPECT_EQ(png.pixels, image.pixels);
}

// 200 × 120 RGB rows are 72,120 bytes: more than one stored block of 65,535.
TEST(PngWriter, LargePictureSpansSeveralStoredBlocks) {
    const Image image = Gradient(200, 120);
    const auto bytes = EncodePng(image);
    const auto png = DecodePng(bytes);
    ASSERT_TRUE(png.zlibOk) << png.error;
    EXPECT_EQ(png.pixels, image.pixels);
    // The bound is the largest stored block plus its five header bytes: the flag byte, the length
    // and the length's complement.
    EXPECT_GT(png.chunks[1].data.size(), 65535u + 5u);
    EXPECT_TRUE(png.chunks[1].crcMatches);
}

TEST(PngWriter, RefusesEmptyOrInconsistentPictures) {
    std::string error;
    Image empty;
    EXPECT_FALSE(WritePngFile("unused.png", empty, &error));
    Image wrong = Gradient(4, 4);
    // Leaves 15 pixels in a picture that claims 4 by 4.
    wrong.pixels.pop_back();
    EXPECT_FALSE(WritePngFile("unused.png", wrong, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
