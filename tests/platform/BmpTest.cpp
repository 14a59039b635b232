// The screenshot pictures: the BMP writer's layout, the reader's depths and
// row orders, its refusals before any pixel is read, and the area-average
// scaling into a texture.

#include "platform/Bmp.h"
#include "platform/PictureScaler.h"
#include "tests/support/lib/RecordingGraphicsDevice.h"
#include "tests/support/lib/TempFolder.h"
#include "tools/SaveSlotWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Reads a little-endian 32-bit field starting at byte at, so at + 3 must lie inside the vector.
// Each byte is widened to uint32_t first, because a plain uint8_t promotes to int and 0xFF << 24
// would not fit there.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// The inverse of U32: the low byte goes first and four bytes are overwritten in place, so a 16-bit
// field must not be patched with it.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A BMP as other programs write them: either depth, either row order.
std::vector<uint8_t> HandMadeBmp(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int bits,
                                 bool topDown)
{
    // Rounds a row up to a multiple of 4 bytes. Three pixels give 9 + 3 = 12 at 24 bits, three of
    // them padding, and (12 + 3) / 4 * 4 = 12 at 32 bits, with none.
    const size_t rowBytes = (static_cast<size_t>(width) * (bits / 8) + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte information header. The zero fill supplies
    // the padding, the compression field at 30 and the high bytes of the 16-bit fields at 26 and
    // 28, which are set below through their low byte alone.
    std::vector<uint8_t> bytes(54 + rowBytes * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 10, 54);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<uint32_t>(width));
    // A negative height marks a top-down file; the cast keeps its two's complement bits, so -2 is
    // stored as 0xFFFFFFFE.
    Put32(bytes, 22, static_cast<uint32_t>(topDown ? -height : height));
    bytes[26] = 1;
    bytes[28] = static_cast<uint8_t>(bits);
    for (int32_t fileRow = 0; fileRow < height; ++fileRow)
    {
        // In a bottom-up file, stored row 0 is the picture's last row: for height 2, file row 0
        // takes y = 1.
        const int32_t y = topDown ? fileRow : height - 1 - fileRow;
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t word = pixels[static_cast<size_t>(y) * width + x];
            uint8_t* p = &bytes[54 + fileRow * rowBytes + static_cast<size_t>(x) * (bits / 8)];
            p[0] = static_cast<uint8_t>(word);
            p[1] = static_cast<uint8_t>(word >> 8);
            p[2] = static_cast<uint8_t>(word >> 16);
            // Small has 0xFF in each top byte, so a reader that passed this byte on as alpha would
            // fail the comparison with Small.
            if (bits == 32)
                p[3] = 0x5A; // ignored
        }
    }
    return bytes;
}

// 3 x 2, so 24-bit rows need a byte of padding.
const std::vector<uint32_t> Small = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};

// In the order top left, top right, bottom left, bottom right, as the corner checks on the loaded
// texture show.
const uint32_t Quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
} // namespace

TEST(Bmp, WritesTwentyFourBitRowsBottomUp)
{
    const std::vector<uint32_t> picture = QuarteredPicture(800, 600, Quarters);
    const std::vector<uint8_t> bytes = platform::EncodeBmp(picture.data(), 800, 600);
    // 54 + 800 * 3 * 600; a row of 2400 bytes is already a multiple of 4 and takes no padding.
    ASSERT_EQ(bytes.size(), 1440054u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), 1440054u);
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 18), 800u);
    EXPECT_EQ(U32(bytes, 22), 600u);
    EXPECT_EQ(bytes[28], 24);
    // The first stored pixel is the bottom-left one (blue quarter), stored
    // blue, green, red.
    EXPECT_EQ(bytes[54], 0xFF);
    EXPECT_EQ(bytes[55], 0x00);
    EXPECT_EQ(bytes[56], 0x00);
    // The last stored row is the top: its last pixel is the green quarter.
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0x00);

    // Padded rows: 3 pixels of 3 bytes take 12.
    EXPECT_EQ(platform::EncodeBmp(Small.data(), 3, 2).size(), 54u + 2 * 12);
}

TEST(Bmp, ReadsBothDepthsAndRowOrders)
{
    for (int bits : {24, 32})
        for (bool topDown : {false, true})
        {
            SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown);
            const std::vector<uint8_t> bytes = HandMadeBmp(Small, 3, 2, bits, topDown);
            std::vector<uint32_t> pixels;
            // The target has the source's own size, so scaling must change nothing and the pixels
            // can be compared exactly.
            ASSERT_TRUE(platform::DecodeBmpScaled(bytes.data(), bytes.size(), 3, 2, pixels));
            EXPECT_EQ(pixels, Small);
        }
    // The writer's own output must pass the reader too, so the two agree on layout and padding.
    const std::vector<uint8_t> written = platform::EncodeBmp(Small.data(), 3, 2);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform::DecodeBmpScaled(written.data(), written.size(), 3, 2, pixels));
    EXPECT_EQ(pixels, Small);
}

TEST(Bmp, RefusesWhatItCannotReadWholeBeforeAnyPixel)
{
    // 78 bytes: the headers and two padded rows of 12. Each case below spoils one field of a copy.
    const std::vector<uint8_t> good = HandMadeBmp(Small, 3, 2, 24, false);
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        // A 4-byte write at 26 would also clear the bit count at 28, and one at 28 would reach the
        // compression field at 30, so those cases write 2 bytes to spoil just the field they name.
        int width; // bytes written: 4 or 2
    };
    const Case cases[] = {
        {"not BM", 0, 'X', 2},
        {"100 000 x 100 000", 18, 100000, 4},
        {"100 000 high", 22, 100000, 4},
        {"8193 wide", 18, 8193, 4},
        {"0 wide", 18, 0, 4},
        {"8 bits", 28, 8, 2},
        {"16 bits", 28, 16, 2},
        {"run-length compressed", 30, 1, 4},
        {"two planes", 26, 2, 2},
        {"pixels past the end", 10, static_cast<uint32_t>(good.size()) - 10, 4},
        {"pixels inside the header", 10, 20, 4},
        {"short information header", 14, 12, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.width == 4)
            Put32(bytes, c.at, c.value);
        else
        {
            bytes[c.at] = static_cast<uint8_t>(c.value);
            bytes[c.at + 1] = static_cast<uint8_t>(c.value >> 8);
        }
        // A marker value: a refusal must leave the caller's vector as it was, neither cleared nor
        // resized.
        std::vector<uint32_t> pixels = {7};
        EXPECT_FALSE(platform::DecodeBmpScaled(bytes.data(), bytes.size(), 3, 2, pixels));
        EXPECT_EQ(pixels, std::vector<uint32_t>{7});
    }
    // Every cut of the file, the last row's padding included.
    for (size_t size = 0; size < good.size(); ++size)
    {
        std::vector<uint32_t> pixels;
        // Sizes 75 to 77 hold all six pixels and lack just padding bytes, yet they are refused as
        // well.
        EXPECT_FALSE(platform::DecodeBmpScaled(good.data(), size, 3, 2, pixels)) << size;
    }
}

TEST(Bmp, ScalesByAreaAverage)
{
    // Three pixels to two: each target pixel covers one and a half.
    platform::PictureScaler scaler(3, 1, 2, 1);
    const uint32_t row[3] = {0xFF000000, 0xFF5A5A5A, 0xFFB4B4B4};
    scaler.AddRow(0, row);
    // The first target pixel takes all of 0x00 and half of 0x5A: 45 / 1.5 = 30, or 0x1E. The
    // second takes the other half and all of 0xB4: (45 + 180) / 1.5 = 150, or 0x96.
    EXPECT_EQ(scaler.Result(), (std::vector<uint32_t>{0xFF1E1E1E, 0xFF969696}));

    // One pixel to two by two copies it; rows never given stay black.
    platform::PictureScaler up(1, 1, 2, 2);
    // The top byte is 0 here and 0xFF in the result: the scaler makes its output opaque whatever
    // it is given.
    const uint32_t one = 0x00123456;
    up.AddRow(0, &one);
    EXPECT_EQ(up.Result(), std::vector<uint32_t>(4, 0xFF123456));
    platform::PictureScaler unfed(2, 2, 1, 1);
    EXPECT_EQ(unfed.Result(), std::vector<uint32_t>{0xFF000000});

    // The game's screenshot: 800 x 600 to 256 x 192 keeps the quarters.
    const std::vector<uint32_t> picture = QuarteredPicture(800, 600, Quarters);
    const std::vector<uint8_t> bytes = platform::EncodeBmp(picture.data(), 800, 600);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform::DecodeBmpScaled(bytes.data(), bytes.size(), 256, 192, pixels));
    // Each target pixel covers 3.125 source pixels either way, so target column 128 starts exactly
    // at 400 and row 96 at 300. No target pixel straddles two quarters, and the match can be
    // exact.
    EXPECT_EQ(pixels, QuarteredPicture(256, 192, Quarters));
}

TEST(Bmp, FillsATextureOnlyFromAWholePicture)
{
    TempFolder folder;
    RecordingGraphicsDevice device;
    ASSERT_TRUE(WriteSaveScreenshot(folder.Path(), 4, QuarteredPicture(800, 600, Quarters), 800, 600));
    std::unique_ptr<platform::Texture> texture = device.CreateTexture(256, 192, platform::TextureFormat::X8R8G8B8);
    auto& memory = static_cast<RecordingGraphicsDevice::MemoryTexture&>(*texture);
    ASSERT_TRUE(platform::LoadTextureFromBmpFile(*texture, folder.File("screenshot4.dat").c_str()));
    EXPECT_EQ(memory.m_uploads, 1);
    EXPECT_EQ(memory.Word(0, 0), Quarters[0]);
    EXPECT_EQ(memory.Word(255, 0), Quarters[1]);
    EXPECT_EQ(memory.Word(0, 191), Quarters[2]);
    // This pixel and the next one checked touch at the picture's centre, so a shift of one pixel
    // up or to the left would show.
    EXPECT_EQ(memory.Word(128, 96), Quarters[3]);
    EXPECT_EQ(memory.Word(127, 95), Quarters[0]);

    std::unique_ptr<platform::Texture> untouched = device.CreateTexture(256, 192, platform::TextureFormat::X8R8G8B8);
    EXPECT_FALSE(platform::LoadTextureFromBmpFile(*untouched, folder.File("missing.dat").c_str()));
    std::vector<uint8_t> cut = ReadWholeFile(folder.File("screenshot4.dat"));
    // Half the file still has whole headers, so it is the missing pixel rows that must cause the
    // refusal.
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(WriteWholeFile(folder.File("cut.dat"), cut));
    EXPECT_FALSE(platform::LoadTextureFromBmpFile(*untouched, folder.File("cut.dat").c_str()));
    // The same texture went through both failed loads, so a count of 0 covers the missing file and
    // the cut one.
    EXPECT_EQ(static_cast<RecordingGraphicsDevice::MemoryTexture&>(*untouched).m_uploads, 0);

    // The file is good here; the 16-bit texture format is what the loader must turn down.
    std::unique_ptr<platform::Texture> sixteen = device.CreateTexture(256, 192, platform::TextureFormat::A4R4G4B4);
    EXPECT_FALSE(platform::LoadTextureFromBmpFile(*sixteen, folder.File("screenshot4.dat").c_str()));
}
